#pragma once
// The engine's private bookkeeping, shared by the core's own source files only.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace hc {

struct RoutineState {
  uint64_t id = 0;
  Ref<MonoBehaviour> owner;
  const MonoBehaviour* ownerPtr = nullptr;  // identity only, to stop routines of a dying owner
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost frame, which the next resume continues
  WaitKind kind = WaitKind::None;
  double until = 0;
  int frame = 0;            // frame of the suspension
  int64_t fixedStep = 0;    // fixed step count at the suspension
  uint64_t phaseStamp = 0;  // phase counter at the suspension
  std::function<bool()> predicate;
  uint64_t other = 0;
  size_t ownerSlot = 0;  // place in the owner's list of Engine::State::routinesByOwner
  bool running = false;
  bool stopRequested = false;
  bool done = false;
};

struct Engine::State {
  // Scenes: index 0 is always the scene that survives loads; the active scene is another.
  std::vector<std::unique_ptr<Scene>> scenes;
  Scene* active = nullptr;
  Scene* dontDestroy = nullptr;
  struct Registered {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
  };
  std::vector<Registered> registry;
  struct PendingLoad {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;  // null for LoadScene
  };
  std::vector<PendingLoad> pendingLoads;
  // While positive a scene is being replaced or an object destroyed: a load asked for then (from an
  // OnDestroy, a builder, an Awake) waits for the end of the frame instead of nesting inside.
  int teardownDepth = 0;
  bool quitting = false;  // Shutdown has begun: loads are refused

  // Live behaviours in the order they became live; null where one left (compacted per frame).
  std::vector<MonoBehaviour*> behaviours;
  size_t tombstones = 0;
  std::vector<Ref<MonoBehaviour>> pendingStart;

  std::vector<std::unique_ptr<RoutineState>> routines;
  std::unordered_map<uint64_t, RoutineState*> routineById;
  // The unfinished routines of each owner, so stopping them costs what that owner started.
  std::unordered_map<const MonoBehaviour*, std::vector<RoutineState*>> routinesByOwner;
  uint64_t nextRoutineId = 1;
  uint64_t phaseStamp = 1;

  struct PendingDestroy {
    ObjectId id;
    double time;
  };
  std::vector<PendingDestroy> destroyQueue;

  // While positive, Awake/OnEnable/OnDisable wait (a scene is being built, a template cloned).
  int hookDeferDepth = 0;

  double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
  int64_t fixedStepCount = 0;

  // Bookkeeping calls used by GameObject, Component and MonoBehaviour.
  void RegisterBehaviour(MonoBehaviour* b);
  void UnregisterBehaviour(MonoBehaviour* b);
  Coroutine StartRoutine(MonoBehaviour* owner, Routine::Handle root);
  void Resume(RoutineState* s);
  void Finish(RoutineState* s);
  void StopRoutine(RoutineState* s);
  void StopRoutinesOf(const MonoBehaviour* owner);
  void AddToOwner(RoutineState* s);
  void RemoveFromOwner(RoutineState* s);
  void ResumeWhere(const std::function<bool(const RoutineState&)>& ready);

  void DestroyNow(Object* o);
  void DestroyGameObjectNow(GameObject* g);
  // The first half of destroying g: OnDisable and OnDestroy through its subtree. True when g is
  // still there afterwards and should leave its owner (false: gone already, or going).
  bool TearDown(GameObject* g);
  // The second half for many torn-down objects at once: they leave their owners' lists in one pass
  // per list and are freed, in the order given. Objects gone meanwhile are skipped.
  static void DetachAndFree(const std::vector<Ref<GameObject>>& torn);
  void DestroyComponentNow(Component* c);
  // Runs the deferred hooks of every loaded object once nothing defers them any more.
  void SyncAll();
  // The same for one subtree (a clone just made): costs the subtree's size, not the scene's.
  void SyncSubtree(GameObject* root);
  void LoadNow(int buildIndex);
  // Queues a LoadScene request; the last one of a frame wins.
  void QueueLoad(int buildIndex);
  // Destroys every root of `scene`, and whatever their OnDestroy puts there meanwhile.
  void DestroyAllRoots(Scene& scene);
  void MoveToDontDestroy(GameObject* root);
  void ForEachLoadedObject(bool includeInactive, const std::function<bool(GameObject&)>& fn);
  static void MarkDestroying(GameObject* g);
  static void CallOnDestroy(GameObject* g);
};

// Hooks wait while a scene is built or a template cloned; this scope marks such a stretch.
class DeferHooks {
 public:
  DeferHooks();
  ~DeferHooks();
  DeferHooks(const DeferHooks&) = delete;
  DeferHooks& operator=(const DeferHooks&) = delete;
};

bool HooksDeferred();

}  // namespace hc
