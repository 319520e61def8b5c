/*
 * Runs a controller's state machine for one game object, with the parameter values and the place
 * in the clip held here and the controller itself shared and read-only. Setters only store values;
 * a state changes when Advance finds a transition that holds, or at once through Play. A step
 * moves the clock, calls the events it passed, tests the transitions and then poses the object.
 * Receivers run in the middle of this and may call back into the animator, so entries_ numbers
 * each entry into a state and lets running code notice that its state is gone.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace hc {
namespace {
// A clip a few milliseconds long under a long frame must not spin through thousands of loops.
constexpr int kMaxLoopsPerStep = 64;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// A clone plays the same controller from the same point; its receivers are the clone's own.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      updateMode(other.updateMode),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable),
      controller_(other.controller_),
      values_(other.values_),
      state_(other.state_),
      time_(other.time_) {}

Animator::~Animator() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->animators().Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  boundController_ = nullptr;
  // Names already warned about under the old controller may warn again under the new one.
  warned_.clear();
  Rebind();
}

// Leaves values_ with one entry per controller parameter, in the same order, so an index from
// FindParameter fits both lists. A state_ of -1 means not started, and the next Advance enters the
// default state.
void Animator::Rebind() {
  values_.clear();
  state_ = -1;
  previous_ = -1;
  time_ = fadeDuration_ = fadeElapsed_ = 0.f;
  // Stops a FireEvents that is still on the stack when a receiver calls Rebind or SetController.
  ++entries_;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // Triggers share this slot with bools but start unset, whatever defaultBool says.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    values_.push_back(v);
  }
  // The default state's events at time 0 are called on the first step, once the object is set
  // up, rather than here.
}

void Animator::OnEnable() {
  // Only an enable that follows OnDisable starts over, so a first enable keeps the place copied
  // into a clone.
  if (wasDisabled_ && !keepStateOnDisable) Rebind();
  AnimationSystem::Get().animators().Add(this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  if (AnimationSystem* system = AnimationSystem::Find()) system->animators().Remove(this);
}

// ---- parameters ----

void Animator::Warn(std::string_view name, const std::string& message) const {
  // Parameters, states and events share this list: a warning about a missing state "Jump" also
  // silences a later one about a parameter "Jump".
  std::string key(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning("Animator on '", gameObject() ? gameObject()->name : std::string("?"), "' (",
               controller_ ? controller_->source() : std::string("no controller"), "): ", message);
}

// Returns an index that is valid in values_, or -1 after a warning when the name is unknown or has
// another type. Getters come through here too, and then answer false or 0.
int Animator::Param(std::string_view name, AnimatorParameterType type) const {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i < 0) {
    Warn(name, "no parameter '" + std::string(name) + "'; nothing changes");
    return -1;
  }
  AnimatorParameterType actual = controller_->parameters()[i].type;
  if (actual != type) {
    Warn(name, "parameter '" + std::string(name) + "' is a " + TypeName(actual) + ", not a " +
                   TypeName(type) + "; nothing changes");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  // The trigger stays set until a transition with it among its conditions is taken, or until
  // ResetTrigger or Rebind.
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].b;
}

float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[i].f : 0.f;
}

int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int);
  return i >= 0 ? values_[i].i : 0;
}

// ---- state ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  const AnimatorState& s = controller_->states()[state_];
  info.name = s.name;
  info.tag = s.tag;
  info.length = s.clip.length;
  info.loop = s.clip.loop;
  // Not wrapped or clamped: 3 s into a 2 s clip gives 1.5, whether it loops or not.
  info.normalizedTime = time_ / s.clip.length;
  return info;
}

std::string_view Animator::currentStateName() const { return GetCurrentAnimatorStateInfo().name; }

float Animator::normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }

// previous_ stays set after a fade ends, so the elapsed time decides. A fade of length 0 is never
// in transition, which also keeps the division in GetAnimatorTransitionInfo away from zero.
bool Animator::IsInTransition() const { return previous_ >= 0 && fadeElapsed_ < fadeDuration_; }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo() const {
  AnimatorTransitionInfo info;
  if (!IsInTransition()) return info;
  info.from = controller_->states()[previous_].name;
  info.previousTime = previousTime_;
  info.normalizedTime = fadeElapsed_ / fadeDuration_;
  return info;
}

void Animator::Play(std::string_view stateName, float normalizedStart) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) {
    Warn(stateName, "Play: no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(s, normalizedStart, 0.f);
}

// The outgoing state is the current one, even if it was still fading in itself. A normalizedStart
// of 0.5 on a 2 s clip starts at 1 s; a negative one starts at 0.
void Animator::Enter(int state, float normalizedStart, float fadeDuration) {
  previous_ = state_;
  previousTime_ = time_;
  fadeDuration_ = fadeDuration;
  fadeElapsed_ = 0.f;
  state_ = state;
  time_ = std::max(0.f, normalizedStart) * controller_->states()[state].clip.length;
  // Must come before FireEvents, which notes the number of the entry it works for.
  ++entries_;
  // Calls events lying exactly on the start time, which the next step would miss because its range
  // leaves out its lower end.
  FireEvents(time_, time_, true);
}

void Animator::Deliver(const AnimationEvent& event) {
  bool answered = false;
  // The call stands left of the ||, so later receivers still get the event after one has answered.
  for (AnimationEventReceiver* r : gameObject()->GetComponents<AnimationEventReceiver>())
    answered = r->ReceiveAnimationEvent(event) || answered;
  if (!answered)
    Warn(event.functionName,
         "animation event '" + event.functionName + "' has no receiver on the object");
}

// Returns false when a receiver ended the stay in this state, and the caller must then drop its
// from and to. Normally an event at 0.6 s belongs to the step from 0.5 to 0.6 and not to the one
// from 0.6 to 0.7. A clip running backwards calls none, as the range is empty.
bool Animator::FireEvents(float from, float to, bool inclusive) {
  const AnimationClip& clip = controller_->states()[state_].clip;
  if (clip.events.empty() || !gameObject()) return true;
  const uint64_t entry = entries_;
  Ref<Animator> self(this);
  // self is tested first because a receiver may destroy the animator. The entry number also
  // catches a state that was left and entered again.
  auto stillHere = [&] { return self && isLive() && entries_ == entry; };
  auto inRange = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
  if (!clip.loop) {
    for (const AnimationEvent& e : clip.events) {
      if (!inRange(e.time)) continue;
      Deliver(e);
      // Leaving at once also matters for clip, which may no longer exist if the receiver replaced
      // the controller.
      if (!stillHere()) return false;
    }
    return true;
  }
  // A looping clip: each event once per loop passed, in time order.
  int first = static_cast<int>(std::floor(from / clip.length));
  int last = static_cast<int>(std::floor(to / clip.length));
  // Events in loops beyond the cap are lost, since the next step begins at to.
  last = std::min(last, first + kMaxLoopsPerStep);
  for (int loop = first; loop <= last; ++loop) {
    // With a 2 s clip, a step from 1.5 to 4.5 looks at loops 0 to 2; an event at 0.5 s is called
    // for 2.5 and 4.5.
    float base = static_cast<float>(loop) * clip.length;
    for (const AnimationEvent& e : clip.events) {
      if (!inRange(base + e.time)) continue;
      Deliver(e);
      if (!stillHere()) return false;
    }
  }
  return true;
}

// All conditions must hold, and a transition without conditions passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = controller_->parameters()[c.parameter].type == AnimatorParameterType::Int;
    float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Rounds rather than truncates, so a threshold stored as 2.9999 still means 3.
        holds = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        holds = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Exit times below 1 on a looping clip come round once per loop; otherwise the transition is
// ready from the moment the clip reaches its exit time (a finished clip holds its last pose).
bool Animator::ExitTimeReached(const AnimatorTransition& t, float from, float to) const {
  if (!t.hasExitTime) return true;
  const AnimationClip& clip = controller_->states()[state_].clip;
  float n0 = from / clip.length, n1 = to / clip.length;
  if (clip.loop && t.exitTime < 1.f) {
    // An exit time of 0 is also met on the step that starts the state.
    if (n0 == 0.f && t.exitTime == 0.f) return true;
    // True when the step crosses the exit time within a loop. For 0.75, going from 1.7 to 1.8
    // loops gives floor(1.05) > floor(0.95); from 1.8 to 1.9 both sides are 1.
    return std::floor(n1 - t.exitTime) > std::floor(n0 - t.exitTime);
  }
  // Met only on the step that crosses it; if the conditions fail then, the chance does not come
  // again during this stay.
  if (clip.loop) return n0 < t.exitTime && n1 >= t.exitTime;
  return n1 >= t.exitTime;
}

// Transitions from any state go before those of the current state, each group in the controller's
// order. The first that fits wins, so a step takes at most one.
bool Animator::TryTransitions(float from, float to) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller_->transitions()) {
      bool any = t.from == AnimatorTransition::kAnyState;
      if (pass == 0 ? !any : t.from != state_) continue;
      if (any && t.to == state_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t) || !ExitTimeReached(t, from, to)) continue;
      // Cleared before Enter, so a trigger that a receiver sets during Enter's events survives for
      // a later step.
      for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
          values_[c.parameter].b = false;
      Enter(t.to, t.offset, t.duration);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!controller_ || controller_->empty() || seconds <= 0.f) return;
  if (state_ < 0) {
    Enter(controller_->defaultState(), 0.f, 0.f);
    if (!isLive()) return;
  }
  // Fades run on the step's own seconds, untouched by speed: a 0.25 s fade takes 0.25 s even at
  // double speed.
  fadeElapsed_ += seconds;
  if (previous_ >= 0) previousTime_ += seconds * speed * controller_->states()[previous_].speed;
  const float from = time_;
  time_ += seconds * speed * controller_->states()[state_].speed;
  // Kept apart from time_, which a receiver can change by calling Play.
  const float to = time_;
  // Transitions are skipped if an event already changed the state, because from and to belong to
  // the old clip. A state entered here starts at its offset, without the rest of the step.
  if (FireEvents(from, to, false)) TryTransitions(from, to);
  // A receiver may have switched the animator off; then it leaves the pose where it is.
  if (isLive()) ApplyPose();
}

// The controller is set through SetController rather than as a plain field, because the parameter
// values must be rebuilt to match it.
void Animator::Describe(Fields<Animator>& f) {
  f.Set("controller", &Animator::SetController)
      .Add("updateMode", &Animator::updateMode)
      .Add("speed", &Animator::speed)
      .Add("keepStateOnDisable", &Animator::keepStateOnDisable)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Rebind", &Animator::Rebind);
}

}  // namespace hc
