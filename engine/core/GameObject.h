#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace hc {

class Scene;

// A node of a scene: a name, an active flag, a layer and a tag, a transform and components.
// It owns its components and its children; a scene owns its root objects.
class GameObject final : public Object {
 public:
  // Makes an object in the active scene (or under `parent`). Its components get Awake/OnEnable as
  // they are added, unless a scene is being built or a template cloned: then all at the end.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  GameObject* gameObject() { return this; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer = 0;
  std::string tag = "Untagged";
  bool CompareTag(const std::string& t) const { return tag == t; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

  size_t componentCount() const { return components_.size(); }
  Component* componentAt(size_t i) const { return components_[i].get(); }

  // The first active object with this name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool isDestroying() const { return destroying_; }
  // Bumped whenever an object is added below this one, removed from below it or moved (created,
  // destroyed, reparented): whoever caches objects found by path (an animator's bindings) looks
  // again when it changes. Renaming an object does not bump it.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Depth first, this object first; fn returns false to stop. Inactive subtrees are skipped
  // unless includeInactive.
  void ForEachInSubtree(bool includeInactive,
                        const std::function<bool(const GameObject&)>& fn) const;
  // Adds a copy made from `source` (Instantiate's cloning).
  Component* AttachClone(std::unique_ptr<Component> copy, const Component& source) {
    return Attach(std::move(copy), source.cloneFn_);
  }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  friend class Engine;
  friend struct Engine::State;
  friend class SceneManager;

  GameObject(std::string name, Scene* scene);
  Component* Attach(std::unique_ptr<Component> c, Component::CloneFn clone);
  // Recomputes activeInHierarchy for this subtree and runs the hooks of every change.
  void RefreshActive();
  // Marks this subtree active in the hierarchy, top down, listing each object that woke.
  void MarkActive(std::vector<Ref<GameObject>>& woken);
  void SyncComponents();
  bool ParentActive() const;
  void SetSceneRecursive(Scene* s);
  // This object's and its ancestors' hierarchyVersion move on.
  void TouchHierarchy();
  std::unique_ptr<GameObject> DetachFromOwner();
  // Takes many objects out of their owners' lists at once, one pass per list, keeping the order
  // of those that stay (erasing them one by one costs a list's length each). Returns them owned,
  // in the order given.
  static std::vector<std::unique_ptr<GameObject>> DetachMany(
      const std::vector<GameObject*>& objects);
  std::vector<std::unique_ptr<GameObject>>& OwnerList();

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool leaving_ = false;  // marked for DetachMany
  uint64_t hierarchyVersion_ = 0;
};

namespace detail {
template <typename T>
std::unique_ptr<Component> CloneComponent(const Component& src) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::unique_ptr<Component>(new T(static_cast<const T&>(src)));
  } else {
    HC_CHECK_V(false, nullptr, "component '", typeid(T).name(),
               "' cannot be copied; the clone goes without it");
  }
}
}  // namespace detail

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
  auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
  return static_cast<T*>(Attach(std::move(c), &detail::CloneComponent<T>));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInSubtree(includeInactive, [&](const GameObject& g) {
    found = g.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInSubtree(includeInactive, [&](const GameObject& g) {
    for (T* t : g.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (!includeInactive && !g->activeInHierarchy_) continue;
    if (T* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

// Component's lookups go through its object.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace hc
