#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "game/Core/TypeName.h"

namespace hc {

// The core's other singleton bases. The game's managers all use GameSingleton; these stay for
// components that want a simpler rule.

// Registers the first instance; a later one destroys its scene object. Cleared when any
// instance is destroyed.
template <typename T>
class SingletonMono : public MonoBehaviour {
 public:
  static T* instance() { return _instance.Get(); }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!_instance)
      _instance = self;
    else if (_instance.Get() != self)
      Destroy(gameObject());
  }
  void OnDestroy() override { _instance = nullptr; }

 private:
  static inline Ref<T> _instance;
};

// Like SingletonMono, and the first instance survives scene loads.
template <typename T>
class SingletonMonoDontDestroy : public MonoBehaviour {
 public:
  static T* instance() { return _instance.Get(); }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!_instance) {
      _instance = self;
      DontDestroyOnLoad(gameObject());
    } else if (_instance.Get() != self) {
      Destroy(gameObject());
    }
  }

 private:
  static inline Ref<T> _instance;
};

// Looks the component up in the loaded scenes on first use; logs "<Type> == null" when there is
// none and returns null, so callers check.
template <typename T>
class SingletonSceneLookup : public MonoBehaviour {
 public:
  static T* Instance() {
    if (!instance) instance = FindObjectOfType<T>();
    if (!instance) Log::Error(ShortTypeName<T>(), " == null");
    return instance.Get();
  }

 protected:
  void OnDestroy() override { instance = nullptr; }

 private:
  static inline Ref<T> instance;
};

// A plain object made with T's default constructor on first use and kept for the process.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T* made = new T();  // never destroyed: other statics may still use it at exit
    return *made;
  }

 protected:
  Singleton() = default;
};

}  // namespace hc
