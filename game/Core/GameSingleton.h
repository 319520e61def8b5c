#pragma once

#include "engine/core/Core.h"
#include "game/Core/TypeName.h"

namespace hc {

// The base of every manager: one component reached through the static Instance. The first
// instance wins; a later copy destroys its own scene object. A manager that sets
// dontDestroyOnLoad in its Awake (before calling this Awake) survives scene loads.
template <typename T>
class GameSingleton : public MonoBehaviour {
 public:
  // Finds the manager in the loaded scenes, or makes a scene object named after the class and
  // adds it there. Never null.
  static T* Instance() {
    if (T* t = instance.Get()) return t;
    if (T* found = FindObjectOfType<T>()) {
      instance = found;
      return found;
    }
    GameObject* holder = GameObject::Create(ShortTypeName<T>());
    T* made = holder->template AddComponent<T>();
    // While a scene is being built Awake waits; the new manager is the instance already.
    if (!instance) instance = made;
    return made;
  }
  // The registered instance without finding or creating one (null when there is none).
  static T* InstanceIfExists() { return instance.Get(); }

  bool dontDestroyOnLoad = false;

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance) instance = self;
    if (instance.Get() == self) {
      if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
    } else {
      Destroy(gameObject());
    }
  }
  void OnDestroy() override {
    if (instance.Get() == static_cast<T*>(this)) instance = nullptr;
  }
  void OnApplicationQuit() override {
    if (instance.Get() == static_cast<T*>(this)) {
      Destroy(gameObject());
      instance = nullptr;
    }
  }

 private:
  static inline Ref<T> instance;
};

}  // namespace hc
