#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace hc {

class Collider;
struct Collision;

// The base of the game's own components: per-frame hooks, physics messages and routines.
class MonoBehaviour : public Behaviour {
 public:
  ~MonoBehaviour() override;

  // Start runs once, before the first Update (or FixedUpdate) after the behaviour first takes part.
  virtual void Start() {}
  // A behaviour that does not override one of these is taken off that phase's list after the
  // first call, so idle behaviours cost nothing per frame.
  virtual void Update() { wantsUpdate_ = false; }
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnApplicationQuit() {}
  // The window lost (false) or regained (true) focus; pause is the opposite (a phone going to the
  // background).
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}

  // Physics messages, sent after each fixed step to both objects of a contact.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

  // Runs the routine until its first suspension and returns its handle. On an inactive object it
  // logs an error and runs nothing. Routines end when the object is deactivated or this component
  // is destroyed (disabling the behaviour alone does not stop them).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

 protected:
  MonoBehaviour() = default;
  MonoBehaviour(const MonoBehaviour& other);

 private:
  friend class Engine;
  friend struct Engine::State;
  void OnLiveChanged(bool live, bool objectActive) override;

  bool started_ = false;
  bool pendingStart_ = false;
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLateUpdate_ = true;
  int listIndex_ = -1;  // slot in the engine's behaviour list while live
};

}  // namespace hc
