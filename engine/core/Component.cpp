/*
 * Moves components through their lifecycle. SyncState compares the state a component should have
 * with awoken_ and live_, then runs Awake and OnLiveChanged for the difference, so calling it
 * again without a change runs no hook. MonoBehaviour's OnLiveChanged also keeps the engine state's
 * behaviour list, start queue and coroutines in step.
 */
#include "engine/core/Component.h"

#include "engine/core/Check.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameObject.h"

namespace hc {

namespace {
CloneRemapHook cloneRemapHook = nullptr;
}  // namespace

void SetCloneRemapHook(CloneRemapHook hook) { cloneRemapHook = hook; }
CloneRemapHook GetCloneRemapHook() { return cloneRemapHook; }

// Only the Object part is copied: the copy has no game object yet and gets its own Awake.
Component::Component(const Component& other) : Object(other) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag : none;
}

bool Component::CompareTag(const std::string& t) const {
  return gameObject_ && gameObject_->tag == t;
}

void Component::SyncState() {
  // Returning before any flag changes lets a later call make up the deferred hooks.
  if (!gameObject_ || HooksDeferred()) return;
  auto objectActive = [this] {
    return gameObject_->activeInHierarchy() && !destroying_ && !gameObject_->isDestroying();
  };
  if (objectActive() && !awoken_) {
    // Set before the hook, so a SyncState from inside Awake does not run it again.
    awoken_ = true;
    Awake();
  }
  // Awake may have changed anything (deactivated the object, disabled this component).
  bool active = objectActive();
  // If Awake calls SetEnabled(false), the nested SyncState finds nothing to change, and `want` is
  // false here too, so OnEnable is not run.
  bool want = active && WantsLive();
  if (want != live_) {
    // Updated before the hook, so isLive() is already true inside OnEnable; AudioSource::Play
    // relies on that for playOnAwake.
    live_ = want;
    OnLiveChanged(want, active);
  }
}

void Component::OnLiveChanged(bool live, bool) {
  if (live)
    OnEnable();
  else
    OnDisable();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  SyncState();
}

MonoBehaviour::MonoBehaviour(const MonoBehaviour& other) : Behaviour(other) {}

MonoBehaviour::~MonoBehaviour() {
  if (!Engine::Exists()) return;
  auto& st = Engine::Get().state();
  if (listIndex_ >= 0) st.UnregisterBehaviour(this);
  // Not tied to listIndex_, because a disabled behaviour is off the list but may still own
  // routines.
  st.StopRoutinesOf(this);
}

void MonoBehaviour::OnLiveChanged(bool live, bool objectActive) {
  auto& st = Engine::Get().state();
  if (live) {
    st.RegisterBehaviour(this);
    if (!started_ && !pendingStart_) {
      pendingStart_ = true;
      st.pendingStart.emplace_back(this);
    }
    OnEnable();
  } else {
    st.UnregisterBehaviour(this);
    // Disabling only the behaviour leaves its coroutines running; they stop when its object goes
    // inactive or is being destroyed.
    if (!objectActive) st.StopRoutinesOf(this);
    OnDisable();
  }
}

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
  if (!gameObject() || !gameObject()->activeInHierarchy() || gameObject()->isDestroying()) {
    Log::Error("Coroutine couldn't be started because the game object '",
               gameObject() ? gameObject()->name : std::string("?"), "' is inactive");
    return {};
  }
  if (!routine.valid()) return {};
  return Engine::Get().state().StartRoutine(this, routine.Release());
}

void MonoBehaviour::StopCoroutine(Coroutine coroutine) {
  auto& st = Engine::Get().state();
  auto it = st.routineById.find(coroutine.id);
  // An id that is no longer known is ignored without a log line.
  if (it == st.routineById.end()) return;
  HC_CHECK(it->second->ownerPtr == this, "the routine was started by another component of '",
           gameObject() ? gameObject()->name : std::string("?"), "'; it keeps running");
  st.StopRoutine(it->second);
}

void MonoBehaviour::StopAllCoroutines() { Engine::Get().state().StopRoutinesOf(this); }

}  // namespace hc
