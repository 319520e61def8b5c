#include "engine/core/Scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/EngineState.h"
#include "engine/core/Time.h"

namespace hc {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  // The pointers are borrowed; the scene keeps ownership, so they last no longer than the roots
  // themselves.
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace {
Engine::State& St() { return Engine::Get().state(); }
}  // namespace

void Engine::State::SyncSubtree(GameObject* root) {
  // While hooks are held back this does nothing, so a caller has to leave its own DeferHooks scope
  // first, as CloneInto does.
  if (hookDeferDepth > 0) return;
  // The objects are gathered before any component is synced, because a hook may change the
  // hierarchy during the walk. Each one is then looked up again through its Ref and skipped if
  // that yields null.
  std::vector<Ref<GameObject>> all;
  root->ForEachInSubtree(true, [&](const GameObject& g) {
    all.emplace_back(const_cast<GameObject*>(&g));
    return true;
  });
  for (auto& r : all)
    if (GameObject* g = r.Get()) g->SyncComponents();
}

namespace {

int IndexOfName(std::string_view name) {
  for (auto& r : St().registry)
    if (r.name == name) return r.buildIndex;
  return -1;
}

bool Registered(int index) {
  for (auto& r : St().registry)
    if (r.buildIndex == index) return true;
  return false;
}
}  // namespace

void SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
  auto& reg = St().registry;
  for (auto& r : reg) {
    if (r.buildIndex == buildIndex || r.name == name) {
      // Logged before the assignment below, which moves from the new name and overwrites the old
      // one.
      Log::Warning("RegisterScene: '", name, "' (", buildIndex, ") replaces '", r.name, "' (",
                   r.buildIndex, ")");
      r = {std::move(name), buildIndex, std::move(builder)};
      return;
    }
  }
  reg.push_back({std::move(name), buildIndex, std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(St().registry.size()); }

void SceneManager::LoadScene(std::string_view name) {
  int index = IndexOfName(name);
  HC_CHECK(index >= 0, "there is no scene named '", name, "'");
  LoadScene(index);
}

void SceneManager::LoadScene(int buildIndex) {
  HC_CHECK(Registered(buildIndex), "there is no scene with build index ", buildIndex);
  auto& st = St();
  if (st.quitting || Engine::Get().quitRequested()) {
    Log::Warning("LoadScene: the game is quitting; scene ", buildIndex, " is not loaded");
    return;
  }
  if (Engine::Get().inFrame() || st.teardownDepth > 0)
    st.QueueLoad(buildIndex);
  else
    st.LoadNow(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = IndexOfName(name);
  HC_CHECK_V(index >= 0, nullptr, "there is no scene named '", name, "'");
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  HC_CHECK_V(Registered(buildIndex), nullptr, "there is no scene with build index ", buildIndex);
  if (St().quitting || Engine::Get().quitRequested()) {
    Log::Warning("LoadSceneAsync: the game is quitting; scene ", buildIndex, " is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex_ = buildIndex;
  op->frameRequested_ = Time::frameCount;
  St().pendingLoads.push_back({buildIndex, op});
  return op;
}

Scene& SceneManager::GetActiveScene() { return *St().active; }

int SceneManager::sceneCount() { return St().dontDestroy->rootCount() == 0 ? 1 : 2; }

Scene* SceneManager::GetSceneAt(int index) {
  auto& st = St();
  if (index == 0) return st.active;
  // Index 1 is valid under the same condition that makes sceneCount return 2, so a loop from 0 to
  // sceneCount() - 1 gets no null for the kept scene.
  if (index == 1 && st.dontDestroy->rootCount() > 0) return st.dontDestroy;
  return nullptr;
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  auto& st = St();
  GameObject* root = object->transform()->root()->gameObject();
  if (root != object)
    Log::Warning("DontDestroyOnLoad: '", object->name, "' is not a root; its root '", root->name,
                 "' is kept instead");
  // The whole tree moves with its root, so siblings and ancestors of the object passed in survive
  // scene loads as well.
  st.MoveToDontDestroy(root);
}

namespace {
// (original, copy) for every component cloned.
using ClonePairs = std::vector<std::pair<const Component*, Component*>>;

GameObject* CloneTree(const GameObject& src, GameObject* parent, CloneMap& map,
                      ClonePairs& clones) {
  GameObject* g = GameObject::Create(src.name, parent ? parent->transform() : nullptr);
  g->layer = src.layer;
  g->tag = src.tag;
  if (!src.activeSelf()) g->SetActive(false);
  Transform* t = g->transform();
  t->SetLocalPosition(src.transform()->localPosition());
  t->SetLocalRotation(src.transform()->localRotation());
  t->SetLocalScale(src.transform()->localScale());
  // The object and its transform are entered in the map here because the component loop below does
  // not cover the transform.
  map.Add(&src, g);
  map.Add(src.transform(), t);
  // Starts at 1 because the new object already has its transform, whose pose was copied above.
  for (size_t i = 1; i < src.componentCount(); ++i) {
    Component* c = src.componentAt(i);
    if (c->isDestroying()) continue;
    std::unique_ptr<Component> copy = c->Clone();
    if (!copy) continue;
    Component* added = g->AttachClone(std::move(copy), *c);
    map.Add(c, added);
    clones.emplace_back(c, added);
  }
  // Children are cloned in sibling order after their parent, which is passed down as the owner of
  // each copy.
  for (int i = 0; i < src.transform()->childCount(); ++i)
    CloneTree(*src.transform()->GetChild(i)->gameObject(), g, map, clones);
  return g;
}
}  // namespace

namespace {
// Clones the tree under `parent` with its hooks held back, lets `place` pose the copy, points the
// copies' references at the copy, then runs the hooks.
GameObject* CloneInto(const GameObject* original, Transform* parent,
                      const std::function<void(Transform&)>& place) {
  HC_CHECK_V(original, nullptr, "the object to clone is null");
  CloneMap map;
  ClonePairs clones;
  GameObject* g;
  {
    DeferHooks defer;
    // A copy made straight into its own original's tree would be copied again as the copying
    // walks down to it; it is made beside the tree and moved in once whole.
    const bool intoItself = parent && parent->IsChildOf(original->transform());
    g = CloneTree(*original, parent && !intoItself ? parent->gameObject() : nullptr, map, clones);
    if (intoItself) g->transform()->SetParent(parent, false);
    g->name = original->name + "(Clone)";
    place(*g->transform());
    CloneRemapHook hook = GetCloneRemapHook();
    for (auto [from, copy] : clones) {
      copy->RemapRefs(map);
      if (hook) hook(*from, *copy, map);
    }
  }
  St().SyncSubtree(g);
  return g;
}
}  // namespace

namespace {
// A clone whose Awake clones its own template again would recurse until the stack ran out. Real
// nesting (a template that makes its pieces, which make their sparks) stays far below this.
constexpr int kMaxInstantiateDepth = 32;
// A chain whose clones copy the earlier clones doubles at each level: 32 levels would make 2^32
// objects. One chain makes at most as many objects as one scene load may build (see
// docs/scene-files.md).
constexpr size_t kMaxInstantiateObjects = kMaxObjectsPerLoad;

// The objects of the tree under `root`, itself included, counted up to `most`.
size_t TreeSize(const GameObject& root, size_t most) {
  size_t count = 0;
  std::vector<const Transform*> open{root.transform()};
  while (!open.empty() && count < most) {
    const Transform* t = open.back();
    open.pop_back();
    ++count;
    for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
  }
  return count;
}

// One Instantiate and those its clones' hooks make in turn: a chain, refused past its depth or
// its objects, with one error line per chain, not per refused clone.
class InstantiateChain {
 public:
  explicit InstantiateChain(const GameObject* original) {
    ++depth_;
    const std::string name = original ? original->name : std::string("?");
    if (depth_ > kMaxInstantiateDepth) {
      Refuse("cloning '" + name + "' nests more than " + std::to_string(kMaxInstantiateDepth) +
             " clones deep (an Awake that instantiates its own template?); the clone is not made");
      return;
    }
    // Once a chain is full every later clone of it is refused without counting again.
    const size_t room = kMaxInstantiateObjects - objects_;
    const size_t size = original && room > 0 ? TreeSize(*original, room + 1) : 0;
    if (room == 0 || size > room) {
      objects_ = kMaxInstantiateObjects;
      Refuse("cloning '" + name + "' would make more than " +
             std::to_string(kMaxInstantiateObjects) +
             " objects in one chain of clones (clones that copy earlier clones?); the clone is "
             "not made");
      return;
    }
    objects_ += size;
  }
  ~InstantiateChain() {
    if (--depth_ == 0) {
      reported_ = false;
      objects_ = 0;
    }
  }
  InstantiateChain(const InstantiateChain&) = delete;
  InstantiateChain& operator=(const InstantiateChain&) = delete;
  bool refused() const { return refused_; }

 private:
  void Refuse(const std::string& why) {
    refused_ = true;
    if (reported_) return;
    reported_ = true;
    Log::Error("Instantiate: ", why);
  }

  static inline int depth_ = 0;
  static inline size_t objects_ = 0;
  static inline bool reported_ = false;
  bool refused_ = false;
};
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent,
                        bool instantiateInWorldSpace) {
  InstantiateChain chain(original);
  if (chain.refused()) return nullptr;
  return CloneInto(original, parent, [&](Transform& t) {
    if (!parent || instantiateInWorldSpace)
      t.SetPositionAndRotation(original->transform()->position(),
                               original->transform()->rotation());
  });
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  InstantiateChain chain(original);
  if (chain.refused()) return nullptr;
  return CloneInto(original, parent,
                   [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

namespace detail {
void ForEachLoadedObject(bool includeInactive, const std::function<bool(GameObject&)>& fn) {
  St().ForEachLoadedObject(includeInactive, fn);
}

Component* MatchingComponent(const Component* original, GameObject* clone) {
  const GameObject* src = original->gameObject();
  for (size_t i = 0; i < src->componentCount() && i < clone->componentCount(); ++i)
    if (src->componentAt(i) == original) return clone->componentAt(i);
  return nullptr;
}
}  // namespace detail

}  // namespace hc
