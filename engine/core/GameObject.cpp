/*
 * Keeps the ownership tree of game objects and carries activity changes through it. Each object's
 * unique_ptr sits in its parent's children_ or, for a root, in its scene's roots_; Create puts it
 * there, and the detach functions hand it back to the caller. activeInHierarchy_ is a cached
 * result of the object's own flags and its parent's cached state, so RefreshActive has to run
 * after any of these change. It then lets components react through SyncState, and since those
 * hooks may reshape the tree, they are called over Ref snapshots.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/EngineState.h"
#include "engine/core/Scene.h"

namespace hc {

// The transform goes in first, which makes it component 0. Its clone function is null, unlike the
// one AddComponent passes.
GameObject::GameObject(std::string n, Scene* s) : Object(std::move(n)), scene_(s) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  Attach(std::move(t), nullptr);
}

GameObject::~GameObject() {
  // Children first, then components in reverse order of addition (the transform last).
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine::State& st = Engine::Get().state();
  Scene* scene = parent ? parent->gameObject()->scene_ : st.active;
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* g = owned.get();
  if (parent) {
    g->parent_ = parent->gameObject();
    g->parent_->children_.push_back(std::move(owned));
    g->parent_->TouchHierarchy();
  } else {
    scene->roots_.push_back(std::move(owned));
  }
  // Must follow the linking above, because ParentActive reads parent_. Until here the object
  // counts as inactive.
  g->RefreshActive();
  return g;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, Component::CloneFn clone) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->cloneFn_ = clone;
  components_.push_back(std::move(c));
  raw->SyncState();
  return raw;
}

// A root takes its scene's loaded flag in place of a parent, so objects built in a scene that is
// not yet loaded stay inactive.
bool GameObject::ParentActive() const {
  return parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->loaded_);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActive();
}

// The early return relies on the subtree already matching this object's cached state. Switching
// off works top down: this object's hooks run while its children are still marked active, then
// each child recomputes itself.
void GameObject::RefreshActive() {
  bool now = activeSelf_ && !destroying_ && ParentActive();
  if (now == activeInHierarchy_) return;
  if (now) {
    // Waking: the whole subtree comes alive before any hook runs, so an Awake or OnEnable sees its
    // children active (a parent looking for a renderer among them finds it).
    std::vector<Ref<GameObject>> woken;
    MarkActive(woken);
    for (auto& w : woken)
      if (GameObject* g = w.Get(); g && g->activeInHierarchy_) g->SyncComponents();
    return;
  }
  activeInHierarchy_ = now;
  SyncComponents();
  // Hooks may reshape the tree: walk a snapshot and skip what is gone.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children_.size());
  for (auto& c : children_) kids.emplace_back(c.get());
  for (auto& k : kids)
    if (GameObject* child = k.Get(); child && child->parent_ == this) child->RefreshActive();
}

void GameObject::MarkActive(std::vector<Ref<GameObject>>& woken) {
  activeInHierarchy_ = true;
  woken.emplace_back(this);
  for (auto& c : children_)
    if (c->activeSelf_ && !c->destroying_ && !c->activeInHierarchy_) c->MarkActive(woken);
}

// SyncState may add or remove components, which would invalidate an iterator over components_. One
// added meanwhile is synced by Attach.
void GameObject::SyncComponents() {
  std::vector<Ref<Component>> snapshot;
  snapshot.reserve(components_.size());
  for (auto& c : components_) snapshot.emplace_back(c.get());
  for (auto& r : snapshot)
    if (Component* c = r.Get()) c->SyncState();
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() {
  return parent_ ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = OwnerList();
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  // Has to come before parent_ is cleared, or the ancestors' versions would not move.
  if (parent_) parent_->TouchHierarchy();
  parent_ = nullptr;
  return self;
}

std::vector<std::unique_ptr<GameObject>> GameObject::DetachMany(
    const std::vector<GameObject*>& objects) {
  std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
  std::unordered_set<const void*> seen;
  for (GameObject* g : objects) {
    if (g->leaving_) continue;  // named twice
    g->leaving_ = true;
    auto& list = g->OwnerList();
    if (seen.insert(&list).second) lists.push_back(&list);
  }
  // Ownership passes back to `out` below, in the order given; until then the leaving objects are
  // held by nothing, and nothing runs in between.
  for (auto* list : lists) {
    size_t kept = 0;
    for (size_t i = 0; i < list->size(); ++i) {
      auto& p = (*list)[i];
      // Stayers slide down over the gaps. With A, B, C, D and B leaving, C moves to slot 1 and D
      // to slot 2, and the list shrinks to 3. A stayer already in its slot is not moved onto
      // itself.
      if (p->leaving_)
        (void)p.release();
      else if (kept++ != i)
        (*list)[kept - 1] = std::move(p);
    }
    list->resize(kept);
  }
  std::vector<std::unique_ptr<GameObject>> out;
  out.reserve(objects.size());
  for (GameObject* g : objects) {
    // The flag is cleared at the first mention, so an object named twice gets only one owner in
    // `out`.
    if (!g->leaving_) continue;
    g->leaving_ = false;
    if (g->parent_) g->parent_->TouchHierarchy();
    g->parent_ = nullptr;
    out.emplace_back(g);
  }
  return out;
}

void GameObject::TouchHierarchy() {
  for (GameObject* g = this; g; g = g->parent_) ++g->hierarchyVersion_;
}

void GameObject::ForEachInSubtree(bool includeInactive,
                                  const std::function<bool(const GameObject&)>& fn) const {
  // Depth first, this object first; fn returns false to stop.
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    if (!includeInactive && !g->activeInHierarchy_) continue;
    if (!fn(*g)) return;
    // Pushed in reverse so that the first child is popped first and its whole subtree comes before
    // the second child. The stack holds raw pointers, so fn must not destroy objects still waiting
    // on it.
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
      stack.push_back(it->get());
  }
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  detail::ForEachLoadedObject(false, [&](GameObject& g) {
    if (g.name == name) found = &g;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  detail::ForEachLoadedObject(false, [&](GameObject& g) {
    if (g.tag == t) out.push_back(&g);
    return true;
  });
  return out;
}

}  // namespace hc
