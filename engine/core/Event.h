#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace hc {

// A scene-wired event or delegate: listeners are called in the order they were added. A listener
// added as (target, method) is removed by the same pair; a plain callable is removed by the token
// Add returned. A listener whose target object has been destroyed is skipped and dropped.
// Invoking works on a snapshot, so listeners may add or remove listeners while being called.
//
// Calls wired by data (a scene file's target, component and method) are persistent: they are
// stored with a binder that can aim the same call at another object. A component cloned by
// Instantiate keeps only those (ForClone); calls added in code captured whatever they captured
// (often the original component) and stay with the original.
template <typename... Args>
class Event {
 public:
  using Token = uint64_t;
  using Binder = std::function<std::function<void(Args...)>(Object& target)>;

  // A data-wired call on `target`; `bind` makes the callable for a given target object.
  Token AddPersistent(Object& target, Binder bind) {
    Listener l;
    l.fn = bind(target);
    l.target = &target;
    l.object = target.id();
    l.binder = std::make_shared<const Binder>(std::move(bind));
    l.token = ++lastToken_;
    listeners_.push_back(std::move(l));
    return lastToken_;
  }
  // Aims every persistent call whose target has a counterpart in `map` (map.Find(ObjectId) gives
  // the counterpart or null) at that counterpart.
  template <typename Map>
  void RemapPersistent(const Map& map) {
    for (auto& l : listeners_) {
      if (!l.binder) continue;
      if (Object* copy = map.Find(l.object)) {
        l.fn = (*l.binder)(*copy);
        l.target = copy;
        l.object = copy->id();
      }
    }
  }
  // What a clone keeps: the persistent calls, aimed at the clone's objects where `map` has them.
  template <typename Map>
  void ForClone(const Map& map) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.binder; });
    RemapPersistent(map);
  }
  size_t PersistentCount() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l.binder ? 1 : 0;
    return n;
  }

  Token Add(std::function<void(Args...)> fn) {
    Listener l;
    l.fn = std::move(fn);
    l.token = ++lastToken_;
    listeners_.push_back(std::move(l));
    return lastToken_;
  }

  template <typename T, typename M>
  Token Add(T* target, M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= sizeof(MethodKey));
    Listener l;
    l.fn = [target, method](Args... args) { (target->*method)(args...); };
    l.target = target;
    std::memcpy(l.method.data(), &method, sizeof(M));
    if constexpr (std::is_base_of_v<Object, T>) l.object = static_cast<const Object*>(target)->id();
    l.token = ++lastToken_;
    listeners_.push_back(std::move(l));
    return lastToken_;
  }

  // Removes the first listener added with this (target, method); true when one was found.
  template <typename T, typename M>
  bool Remove(T* target, M method) {
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->target == target && it->method == key) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }

  bool Remove(Token token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->token == token) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }

  template <typename T, typename M>
  bool Contains(T* target, M method) const {
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    for (const auto& l : listeners_)
      if (l.target == target && l.method == key) return true;
    return false;
  }

  void Invoke(Args... args) {
    // Tokens of the snapshot: a listener removed by an earlier one in this call is not called.
    std::vector<Token> order;
    order.reserve(listeners_.size());
    for (const auto& l : listeners_) order.push_back(l.token);
    for (Token t : order) {
      Listener* l = Find(t);
      if (!l) continue;
      if (l->object.generation != 0 && !ObjectTable::Resolve(l->object)) {
        Remove(t);
        continue;
      }
      auto fn = l->fn;  // the listener may remove itself while running
      fn(args...);
    }
  }

  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  bool Empty() const { return listeners_.empty(); }

 private:
  using MethodKey = std::array<unsigned char, 32>;
  struct Listener {
    std::function<void(Args...)> fn;
    const void* target = nullptr;
    MethodKey method{};
    ObjectId object;
    Token token = 0;
    std::shared_ptr<const Binder> binder;  // set for persistent calls
  };

  Listener* Find(Token t) {
    for (auto& l : listeners_)
      if (l.token == t) return &l;
    return nullptr;
  }

  std::vector<Listener> listeners_;
  Token lastToken_ = 0;
};

}  // namespace hc
