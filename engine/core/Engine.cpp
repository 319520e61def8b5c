#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/EngineState.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace hc {
namespace {
Engine* current = nullptr;
// The engine's frame loop caps the number of fixed steps one frame may run, so a long stall
// cannot snowball (maximumDeltaTime already bounds the delta itself).
constexpr int kMaxFixedStepsPerFrame = 50;
// OnDestroy may make new objects at the root while a scene goes; each round destroys what is
// there. A chain that goes on longer is a bug in the game: its objects go without their hooks.
constexpr int kMaxTeardownRounds = 16;
// Waits are given in float seconds; this slack keeps a 0.1 s wait from missing the frame at 0.1 s.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// ---- hooks deferral ----

DeferHooks::DeferHooks() { ++Engine::Get().state().hookDeferDepth; }
DeferHooks::~DeferHooks() { --Engine::Get().state().hookDeferDepth; }
bool HooksDeferred() { return current && current->state().hookDeferDepth > 0; }

// ---- lifetime ----

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(const Settings& settings) : state_(std::make_unique<State>()) {
  HC_ASSERT(!current && "only one engine at a time");
  current = this;
  Time::Reset();
  Random::InitState(settings.seed);
  InputDevice::Reset();
  InputDevice::SetScreen(settings.screenWidth, settings.screenHeight, settings.dpi);
  Application::isFocused = true;
  SceneManager::sceneLoaded.Clear();
  SceneManager::sceneUnloaded.Clear();
  auto& st = *state_;
  st.scenes.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", -1)));
  st.dontDestroy = st.scenes.back().get();
  st.scenes.push_back(std::unique_ptr<Scene>(new Scene("Untitled", -1)));
  st.active = st.scenes.back().get();
}

Engine::~Engine() {
  Shutdown();
  systems_.clear();
  SceneManager::sceneLoaded.Clear();
  SceneManager::sceneUnloaded.Clear();
  current = nullptr;
}

Engine& Engine::Get() {
  HC_ASSERT(current && "no engine: make an hc::Engine first");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  auto& st = *state_;
  st.quitting = true;
  st.pendingLoads.clear();
  std::vector<Ref<MonoBehaviour>> live;
  for (MonoBehaviour* b : st.behaviours)
    if (b) live.emplace_back(b);
  for (auto& r : live)
    if (MonoBehaviour* b = r.Get()) b->OnApplicationQuit();
  for (Scene* s : {st.active, st.dontDestroy}) {
    ForEachSystem([&](EngineSystem& sys) { sys.SceneUnloading(*s); });
    st.DestroyAllRoots(*s);
  }
  for (auto& r : st.routines)
    if (!r->done) st.Finish(r.get());
  st.routines.clear();
  st.routineById.clear();
}

void Engine::SetFocus(bool focused) {
  if (Application::isFocused == focused) return;
  Application::isFocused = focused;
  std::vector<Ref<MonoBehaviour>> live;
  for (MonoBehaviour* b : state_->behaviours)
    if (b) live.emplace_back(b);
  for (auto& r : live) {
    if (MonoBehaviour* b = r.Get()) {
      b->OnApplicationFocus(focused);
      if (MonoBehaviour* again = r.Get()) again->OnApplicationPause(!focused);
    }
  }
}

void Application::Quit() {
  if (Engine::Exists()) Engine::Get().RequestQuit();
}

// ---- the frame ----

double Engine::frameInterval() const {
  return Time::targetFrameRate > 0 ? 1.0 / Time::targetFrameRate : 1.0 / 60.0;
}

void Engine::Advance(double seconds) {
  double interval = frameInterval();
  while (seconds > kTimeEpsilon) {
    double dt = std::min(interval, seconds);
    Frame(dt);
    seconds -= dt;
  }
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames; ++i) Frame(frameInterval());
}

// The heartbeat: every phase of a frame, in order. In each phase the systems take their turns in
// SystemOrder (Engine.h).
void Engine::Frame(double realDelta) {
  auto& st = *state_;
  if (shutDown_) return;
  inFrame_ = true;
  ++stats_.frames;

  // Clocks first, so every phase of the frame reads the same time.
  Time::frameCount += 1;
  st.realtime += realDelta;
  double unscaled = std::min(std::max(realDelta, 0.0), static_cast<double>(Time::maximumDeltaTime));
  double scaled = unscaled * std::max(Time::timeScale, 0.f);
  st.unscaledTime += unscaled;
  st.time += scaled;
  Time::realtimeSinceStartup = static_cast<float>(st.realtime);
  Time::unscaledDeltaTime = static_cast<float>(unscaled);
  Time::unscaledTime = static_cast<float>(st.unscaledTime);
  Time::deltaTime = static_cast<float>(scaled);
  Time::time = static_cast<float>(st.time);

  // Devices: this frame's key and touch changes become visible to everything below.
  InputDevice::BeginFrame(static_cast<float>(unscaled));
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });

  // Behaviours that became live since the last frame start before anything calls them.
  RunPendingStarts();

  // Physics: as many fixed steps as the accumulated game time holds, each followed by the
  // world step, its buffered contact callbacks and the WaitForFixedUpdate resumptions.
  FixedSteps(scaled);

  // Game logic.
  RunPendingStarts();
  RunUpdate();

  // Routines waiting on the next frame, game or real time, or a condition.
  ++st.phaseStamp;
  st.ResumeWhere([&](const RoutineState& r) {
    switch (r.kind) {
      case WaitKind::NextFrame:
        return r.frame < Time::frameCount;
      case WaitKind::Seconds:
        return r.frame < Time::frameCount && st.time + kTimeEpsilon >= r.until;
      case WaitKind::Realtime:
        return r.frame < Time::frameCount && st.unscaledTime + kTimeEpsilon >= r.until;
      case WaitKind::Until:
        return r.frame < Time::frameCount && r.predicate && r.predicate();
      case WaitKind::While:
        return r.frame < Time::frameCount && !(r.predicate && r.predicate());
      case WaitKind::Routine:
        return !Coroutine{r.other}.IsRunning();
      default:
        return false;
    }
  });

  // Tweens and animators move what Update and the routines decided.
  ForEachSystem([](EngineSystem& s) { s.Animate(Time::deltaTime, Time::unscaledDeltaTime); });

  // Cameras and followers, after everything has moved.
  RunLateUpdate();

  ForEachSystem([](EngineSystem& s) { s.Render(); });

  // After rendering: screenshots, end-of-frame routines.
  ++st.phaseStamp;
  st.ResumeWhere([&](const RoutineState& r) {
    return r.kind == WaitKind::EndOfFrame && r.phaseStamp < st.phaseStamp;
  });

  // Destroyed objects leave at one documented point: here, after everyone had their frame.
  ProcessDestroys();
  // Scene switches asked for during the frame.
  ProcessSceneLoads();
  Compact();
  inFrame_ = false;
}

void Engine::RunPendingStarts() {
  auto& st = *state_;
  // Starts may make objects that need their own Start first; bounded, in case each makes more.
  for (int round = 0; round < 16 && !st.pendingStart.empty(); ++round) {
    std::vector<Ref<MonoBehaviour>> batch;
    batch.swap(st.pendingStart);
    for (auto& r : batch) {
      MonoBehaviour* b = r.Get();
      if (!b) continue;
      b->pendingStart_ = false;
      if (b->started_) continue;
      if (!b->isLive()) continue;  // queued again when it next becomes live
      b->started_ = true;
      b->Start();
    }
  }
}

void Engine::FixedSteps(double scaled) {
  auto& st = *state_;
  double step = std::max(static_cast<double>(Time::fixedDeltaTime), 1e-4);
  st.accumulator += scaled;
  float frameDelta = Time::deltaTime;
  float frameTime = Time::time;
  int steps = 0;
  while (st.accumulator + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
    st.accumulator -= step;
    ++steps;
    ++stats_.fixedSteps;
    st.fixedTime += step;
    Time::fixedTime = static_cast<float>(st.fixedTime);
    Time::deltaTime = static_cast<float>(step);
    Time::time = Time::fixedTime;
    if (steps > 1) RunPendingStarts();
    size_t n = st.behaviours.size();
    for (size_t i = 0; i < n; ++i) {
      MonoBehaviour* b = st.behaviours[i];
      if (b && b->started_ && b->wantsFixedUpdate_) b->FixedUpdate();
    }
    ForEachSystem([&](EngineSystem& s) { s.FixedStep(static_cast<float>(step)); });
    ++st.fixedStepCount;
    ++st.phaseStamp;
    st.ResumeWhere([&](const RoutineState& r) {
      return r.kind == WaitKind::FixedUpdate && r.fixedStep < st.fixedStepCount;
    });
  }
  if (steps == kMaxFixedStepsPerFrame) st.accumulator = 0;
  Time::deltaTime = frameDelta;
  Time::time = frameTime;
}

void Engine::RunUpdate() {
  auto& st = *state_;
  size_t n = st.behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = st.behaviours[i];
    if (b && b->started_ && b->wantsUpdate_) {
      b->Update();
      ++stats_.updates;
    }
  }
}

void Engine::RunLateUpdate() {
  auto& st = *state_;
  size_t n = st.behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = st.behaviours[i];
    if (b && b->started_ && b->wantsLateUpdate_) b->LateUpdate();
  }
}

void Engine::ProcessDestroys() {
  auto& st = *state_;
  // OnDestroy may destroy more; take what is due until nothing is left (bounded).
  for (int round = 0; round < 16; ++round) {
    std::vector<State::PendingDestroy> due;
    auto& q = st.destroyQueue;
    size_t kept = 0;
    for (size_t i = 0; i < q.size(); ++i) {
      if (q[i].time <= st.time + kTimeEpsilon)
        due.push_back(q[i]);
      else
        q[kept++] = q[i];
    }
    q.resize(kept);
    if (due.empty()) break;
    // Each object's OnDisable and OnDestroy in the order destroyed; then all leave together.
    std::vector<Ref<GameObject>> torn;
    for (auto& d : due) {
      Object* o = ObjectTable::Resolve(d.id);
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        if (st.TearDown(g)) torn.emplace_back(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        st.DestroyComponentNow(c);
      }
    }
    State::DetachAndFree(torn);
  }
}

void Engine::ProcessSceneLoads() {
  auto& st = *state_;
  if (st.pendingLoads.empty() || quitRequested_) return;  // Shutdown drops them
  std::vector<State::PendingLoad> keep;
  std::vector<State::PendingLoad> loads;
  loads.swap(st.pendingLoads);
  for (size_t i = 0; i < loads.size(); ++i) {
    auto& l = loads[i];
    if (!l.op) {
      st.LoadNow(l.buildIndex);
      continue;
    }
    // One frame to get the data ready, then wait for activation.
    if (l.op->frameRequested_ >= Time::frameCount) {
      keep.push_back(l);
      continue;
    }
    l.op->progress_ = std::max(l.op->progress_, 0.9f);
    if (!l.op->allowSceneActivation) {
      keep.push_back(l);
      continue;
    }
    st.LoadNow(l.buildIndex);
    l.op->progress_ = 1.f;
    l.op->done_ = true;
    l.op->completed.Invoke();
  }
  // Requests made by callbacks above come after those still waiting.
  for (auto& p : st.pendingLoads) keep.push_back(p);
  st.pendingLoads.swap(keep);
}

void Engine::Compact() {
  auto& st = *state_;
  if (st.tombstones > 0) {
    size_t w = 0;
    for (size_t r = 0; r < st.behaviours.size(); ++r) {
      MonoBehaviour* b = st.behaviours[r];
      if (!b) continue;
      b->listIndex_ = static_cast<int>(w);
      st.behaviours[w++] = b;
    }
    st.behaviours.resize(w);
    st.tombstones = 0;
  }
  auto& rs = st.routines;
  rs.erase(std::remove_if(rs.begin(), rs.end(), [](auto& r) { return r->done; }), rs.end());
}

// ---- bookkeeping ----

void Engine::State::RegisterBehaviour(MonoBehaviour* b) {
  if (b->listIndex_ >= 0) return;
  b->listIndex_ = static_cast<int>(behaviours.size());
  behaviours.push_back(b);
}

void Engine::State::UnregisterBehaviour(MonoBehaviour* b) {
  if (b->listIndex_ < 0) return;
  behaviours[b->listIndex_] = nullptr;
  b->listIndex_ = -1;
  ++tombstones;
}

Coroutine Engine::State::StartRoutine(MonoBehaviour* owner, Routine::Handle root) {
  auto s = std::make_unique<RoutineState>();
  s->id = nextRoutineId++;
  s->owner = Ref<MonoBehaviour>(owner);
  s->ownerPtr = owner;
  s->root = root;
  s->leaf = root;
  root.promise().state = s.get();
  RoutineState* raw = s.get();
  routines.push_back(std::move(s));
  routineById[raw->id] = raw;
  AddToOwner(raw);
  Resume(raw);
  return Coroutine{raw->id};
}

void Engine::State::Resume(RoutineState* s) {
  s->kind = WaitKind::None;
  s->predicate = nullptr;
  s->running = true;
  s->leaf.resume();
  s->running = false;
  if (s->root.done() || s->stopRequested) Finish(s);
}

void Engine::State::Finish(RoutineState* s) {
  if (s->done) return;
  s->done = true;
  routineById.erase(s->id);
  RemoveFromOwner(s);
  // Destroying the outermost frame destroys the nested routines it was awaiting.
  if (s->root) s->root.destroy();
  s->root = {};
  s->leaf = {};
  s->predicate = nullptr;
}

void Engine::State::StopRoutine(RoutineState* s) {
  if (s->done) return;
  if (s->running)
    s->stopRequested = true;  // finished as soon as it suspends
  else
    Finish(s);
}

void Engine::State::ResumeWhere(const std::function<bool(const RoutineState&)>& ready) {
  size_t n = routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* r = routines[i].get();
    if (r->done || r->running) continue;
    MonoBehaviour* owner = r->owner.Get();
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
      Finish(r);
      continue;
    }
    if (r->phaseStamp >= phaseStamp) continue;  // suspended during this very phase
    if (!ready(*r)) continue;
    Resume(r);
    if (Engine::Exists()) ++Engine::Get().stats_.routineResumes;
  }
}

void Engine::State::DestroyNow(Object* o) {
  if (auto* g = dynamic_cast<GameObject*>(o))
    DestroyGameObjectNow(g);
  else if (auto* c = dynamic_cast<Component*>(o))
    DestroyComponentNow(c);
}

void Engine::State::MarkDestroying(GameObject* g) {
  g->destroying_ = true;
  for (size_t i = 0; i < g->componentCount(); ++i) g->componentAt(i)->destroying_ = true;
  for (int i = 0; i < g->transform()->childCount(); ++i)
    MarkDestroying(g->transform()->GetChild(i)->gameObject());
}

void Engine::State::CallOnDestroy(GameObject* g) {
  for (int i = 0; i < g->transform()->childCount(); ++i)
    CallOnDestroy(g->transform()->GetChild(i)->gameObject());
  for (size_t i = 0; i < g->componentCount(); ++i) {
    Component* c = g->componentAt(i);
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
}

bool Engine::State::TearDown(GameObject* g) {
  if (g->destroying_) return false;
  Ref<GameObject> keep(g);
  ++teardownDepth;
  // OnDisable for everything that was live, children after parents.
  bool wasActive = g->activeInHierarchy_;
  MarkDestroying(g);
  if (wasActive) g->RefreshActive();  // destroying now reads as inactive: OnDisable below
  CallOnDestroy(g);
  --teardownDepth;
  return static_cast<bool>(keep);
}

void Engine::State::DestroyGameObjectNow(GameObject* g) {
  if (TearDown(g)) g->DetachFromOwner().reset();
}

void Engine::State::DetachAndFree(const std::vector<Ref<GameObject>>& torn) {
  std::vector<GameObject*> live;
  live.reserve(torn.size());
  for (auto& r : torn)
    if (GameObject* g = r.Get()) live.push_back(g);
  // Freed one after another, in the order they were destroyed.
  for (auto& owned : GameObject::DetachMany(live)) owned.reset();
}

void Engine::State::DestroyComponentNow(Component* c) {
  HC_CHECK(!dynamic_cast<Transform*>(c), "the Transform of '", c->gameObject()->name,
           "' cannot be removed; destroy the game object instead");
  if (c->destroying_) return;
  c->destroying_ = true;
  ++teardownDepth;
  c->SyncState();
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  --teardownDepth;
  GameObject* g = c->gameObject();
  auto& list = g->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Engine::State::SyncAll() {
  if (hookDeferDepth > 0) return;
  for (Scene* s : {active, dontDestroy}) {
    std::vector<Ref<GameObject>> all;
    for (auto& root : s->roots_)
      root->ForEachInSubtree(true, [&](const GameObject& g) {
        all.emplace_back(const_cast<GameObject*>(&g));
        return true;
      });
    for (auto& r : all)
      if (GameObject* g = r.Get()) g->SyncComponents();
  }
}

void Engine::State::LoadNow(int buildIndex) {
  const Registered* reg = nullptr;
  for (auto& r : registry)
    if (r.buildIndex == buildIndex) reg = &r;
  if (!reg) return;
  Engine& engine = Engine::Get();
  Scene* old = active;
  std::string oldName = old->name();
  ++teardownDepth;
  engine.ForEachSystem([&](EngineSystem& sys) { sys.SceneUnloading(*old); });
  DestroyAllRoots(*old);
  for (auto it = scenes.begin(); it != scenes.end(); ++it)
    if (it->get() == old) {
      scenes.erase(it);
      break;
    }
  SceneManager::sceneUnloaded.Invoke(oldName);

  scenes.push_back(std::unique_ptr<Scene>(new Scene(reg->name, reg->buildIndex)));
  active = scenes.back().get();
  SceneManager::Builder builder = reg->builder;  // the builder may register scenes itself
  {
    DeferHooks defer;
    builder(*active);
  }
  engine.ForEachSystem([&](EngineSystem& sys) { sys.SceneBuilt(*active); });
  SyncAll();
  SceneManager::sceneLoaded.Invoke(*active);
  --teardownDepth;
}

void Engine::State::QueueLoad(int buildIndex) {
  // An earlier LoadScene of the same frame is never built: only its Awake would run, never Start.
  std::erase_if(pendingLoads, [](const PendingLoad& l) { return !l.op; });
  pendingLoads.push_back({buildIndex, nullptr});
}

void Engine::State::DestroyAllRoots(Scene& scene) {
  for (int round = 0; round < kMaxTeardownRounds && !scene.roots_.empty(); ++round) {
    std::vector<Ref<GameObject>> roots;
    roots.reserve(scene.roots_.size());
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    std::vector<Ref<GameObject>> torn;
    for (auto& r : roots)
      if (GameObject* g = r.Get(); g && TearDown(g)) torn.push_back(r);
    DetachAndFree(torn);
  }
  if (scene.roots_.empty()) return;
  Log::Error("Scene '", scene.name(), "': OnDestroy kept making objects for ", kMaxTeardownRounds,
             " rounds; the last ", scene.roots_.size(), " go without their OnDestroy");
  scene.roots_.clear();
}

void Engine::State::MoveToDontDestroy(GameObject* root) {
  if (root->scene_ == dontDestroy) return;
  auto& list = root->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [root](auto& p) { return p.get() == root; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  root->SetSceneRecursive(dontDestroy);
  dontDestroy->roots_.push_back(std::move(owned));
}

void Engine::State::ForEachLoadedObject(bool includeInactive,
                                        const std::function<bool(GameObject&)>& fn) {
  for (Scene* s : {active, dontDestroy}) {
    for (size_t i = 0; i < s->roots_.size(); ++i) {
      bool go = true;
      s->roots_[i]->ForEachInSubtree(includeInactive, [&](const GameObject& g) {
        go = fn(const_cast<GameObject&>(g));
        return go;
      });
      if (!go) return;
    }
  }
}

// Object::Destroy lives here: it needs the engine's queue.
void Object::Destroy(Object* object, float delay) {
  if (!object || !Engine::Exists()) return;
  auto& st = Engine::Get().state();
  st.destroyQueue.push_back({object->id(), st.time + std::max(0.f, delay)});
}

void Object::DestroyImmediate(Object* object) {
  if (!object || !Engine::Exists()) return;
  Engine::Get().state().DestroyNow(object);
}

}  // namespace hc
