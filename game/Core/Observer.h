#pragma once

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "game/Core/GameSingleton.h"
#include "game/Core/ObserverKey.h"

namespace hc {

// The string-keyed event bus. It survives scene loads; listeners remove their own callbacks when
// they are destroyed.
class Observer : public GameSingleton<Observer> {
 public:
  // A callback: a (target, method) pair taking the notification's data (empty for every topic the
  // game uses). Two values are equal when target and method are, so a listener removes itself
  // with a freshly built value.
  class CallBackObserver {
   public:
    template <typename T>
    CallBackObserver(T* target, void (T::*method)(const std::any&)) : target_(target) {
      static_assert(sizeof(method) <= sizeof(MethodKey));
      std::memcpy(method_.data(), &method, sizeof(method));
      call_ = [target, method](const std::any& data) { (target->*method)(data); };
      if constexpr (std::is_base_of_v<Object, T>)
        object_ = static_cast<const Object*>(target)->id();
    }
    void operator()(const std::any& data) const { call_(data); }
    // False once the target is a scene object that has been destroyed.
    bool TargetAlive() const { return object_.generation == 0 || ObjectTable::Resolve(object_); }
    friend bool operator==(const CallBackObserver& a, const CallBackObserver& b) {
      return a.target_ == b.target_ && a.method_ == b.method_;
    }

   private:
    using MethodKey = std::array<unsigned char, 32>;
    const void* target_;
    MethodKey method_{};
    ObjectId object_;
    std::function<void(const std::any&)> call_;
  };

  void AddObserver(const std::string& topicName, const CallBackObserver& callbackObserver);
  void RemoveObserver(const std::string& topicName, const CallBackObserver& callbackObserver);
  void Notify(const std::string& topicName, const std::any& Data);
  void Notify(const std::string& topicName);
  std::vector<CallBackObserver>& CreateListObserverForTopic(const std::string& topicName);

 protected:
  void Awake() override {
    dontDestroyOnLoad = true;
    GameSingleton<Observer>::Awake();
  }

 private:
  std::map<std::string, std::vector<CallBackObserver>> dictObserver;
};

}  // namespace hc
