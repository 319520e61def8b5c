#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace hc {

class GameObject;
class Transform;
class Component;

// Maps the objects of a cloned template to their copies, so a component can point its references
// at the copy's own objects (see Component::RemapRefs). Hashed by id: a look-up costs the same
// however large the cloned tree is.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { pairs_[Key(original->id())] = copy; }
  Object* Find(ObjectId original) const {
    auto it = pairs_.find(Key(original));
    return it == pairs_.end() ? nullptr : it->second;
  }
  size_t size() const { return pairs_.size(); }
  // Points `ref` at the copy of its target when the target was part of the cloned tree.
  template <typename T>
  void Remap(Ref<T>& ref) const {
    if (Object* o = Find(ref.id())) ref = Ref<T>(static_cast<T*>(o));
  }

 private:
  static uint64_t Key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }
  std::unordered_map<uint64_t, Object*> pairs_;
};

// Called for every cloned component after its own RemapRefs: the field tables carry the
// references and data-wired events they list from the original over to the copy, re-pointed at
// the clone's objects. Set by the scene library; none by default.
using CloneRemapHook = void (*)(const Component& original, Component& copy, const CloneMap& map);
void SetCloneRemapHook(CloneRemapHook hook);
CloneRemapHook GetCloneRemapHook();

// Part of a game object. Engine services (transforms, bodies, colliders) and the game's behaviours
// derive from it; the owning game object calls the lifecycle hooks.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Lifecycle hooks. Awake runs once, when the object is first active; OnEnable/OnDisable each time
  // the component starts or stops taking part; OnDestroy once, when it is destroyed after Awake.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // After the whole template tree has been cloned: point references into the template at the copy.
  virtual void RemapRefs(const CloneMap&) {}

  // Whether the component currently takes part (its object is active in the hierarchy and, for a
  // behaviour, it is enabled).
  bool isLive() const { return live_; }
  bool isDestroying() const { return destroying_; }
  // A copy made for Instantiate; null (with an error line) for a type that cannot be copied.
  std::unique_ptr<Component> Clone() const { return cloneFn_ ? cloneFn_(*this) : nullptr; }

 protected:
  Component() = default;
  Component(const Component& other);

  // Whether this component wants to take part when its object is active (behaviours: `enabled`).
  virtual bool WantsLive() const { return true; }
  // Re-evaluates live/awake state and runs the hooks that follow from it.
  void SyncState();

 private:
  friend class GameObject;
  friend class Engine;
  friend struct Engine::State;
  friend class Behaviour;
  friend class MonoBehaviour;

  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  virtual void OnLiveChanged(bool live, bool objectActive);

  GameObject* gameObject_ = nullptr;
  CloneFn cloneFn_ = nullptr;
  bool awoken_ = false;
  bool live_ = false;
  bool destroying_ = false;
};

// A component with an `enabled` switch.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return isLive(); }

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other) = default;
  bool WantsLive() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace hc
