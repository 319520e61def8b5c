#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// What the animator is playing, as the game reads it.
struct AnimatorStateInfo {
  std::string_view name;  // empty when the animator plays nothing
  std::string_view tag;
  float normalizedTime = 0.f;  // fractions of the clip played; goes past 1 (loops count up)
  float length = 0.f;          // seconds
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// A cross-fade in progress: the renderer blends the previous state's pose into the current one.
struct AnimatorTransitionInfo {
  std::string_view from;
  float previousTime = 0.f;    // seconds into the previous state's clip
  float normalizedTime = 0.f;  // 0 → 1 over the fade
};

// Plays a controller's state machine on its object: parameters, the current state and its clip
// time, transitions and animation events, and the pose: each step samples the current state's
// curves (and, during a cross-fade, the previous state's, mixed by how far the fade has gone;
// on/off values switch at its half) and writes them to the objects they name. Every property that
// some clip of the controller moves is written each step, so one the current clip leaves alone
// goes back to the value it had when the animator found it. Steps in the engine's animation phase,
// on game time (standing still while the time scale is 0) unless set to unscaled time.
//
// The curves' objects are found by path once, when the animator first steps, and again after its
// object's hierarchy changes (an object below it added, removed or moved) or its controller does;
// a path that names nothing, or an object without the component a property needs, logs one
// warning and that curve moves nothing.
//
// Each step advances the current state's clip, calls the events passed (on the object's
// AnimationEventReceivers, see AnimationEvent.h), then takes the first transition that applies:
// any-state transitions first, then the current state's, in file order. A trigger stays set until
// a transition uses it or ResetTrigger clears it. Entering a state calls its events at time 0 at
// once. At most one transition per step.
class Animator final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Animator>& f);
  enum class UpdateMode { Normal, UnscaledTime };

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  Animator(const Animator& other);
  ~Animator() override;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1.f;  // multiplies every state's speed
  // When false (the default) the animator starts over (default state, default parameters) each
  // time it is enabled again after being disabled.
  bool keepStateOnDisable = false;

  // Parameters. A name the controller lacks, or of another type, logs one warning per animator and
  // name and changes nothing; a getter then answers the type's zero.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  std::string_view currentStateName() const;
  float normalizedTime() const;
  bool IsInTransition() const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo() const;

  // Jumps to a state (no fade) at a fraction of its clip; an unknown name warns and does nothing.
  void Play(std::string_view stateName, float normalizedTime = 0.f);
  // Back to the default state with default parameters.
  void Rebind();

  // One step of `seconds` (already scaled for the update mode). The animation phase calls it;
  // tools that scrub may too.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };

  int Param(std::string_view name, AnimatorParameterType type) const;
  // Logs once per animator and name.
  void Warn(std::string_view name, const std::string& message) const;
  void Enter(int state, float normalizedStart, float fadeDuration);
  // Calls the events of the current state's clip in (from, to] seconds, or [from, to] when
  // `inclusive`; false when a receiver switched the animator off or changed its state.
  bool FireEvents(float from, float to, bool inclusive);
  void Deliver(const AnimationEvent& event);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, float from, float to) const;
  bool TryTransitions(float from, float to);

  // What a curve's (path, property) resolved to on this object.
  struct Binding {
    Ref<Transform> transform;  // the object at the path
    Ref<Component> component;  // the Graphic, Image, RectTransform or MeshRenderer it needs
    Vector4 rest{0};           // the value when first found
    Vector4 written{0};
    bool hasWritten = false;
    bool live = false;
  };
  void BindTargets();
  bool Read(const AnimationTarget& target, Binding& b);
  void Write(const AnimationTarget& target, Binding& b, const Vector4& value);
  // The pose of `state` at `seconds` into it, over the rest values in `out`.
  void SamplePose(int state, float seconds, std::vector<Vector4>& out,
                  std::vector<Vector4>& scratch) const;
  void WriteCurves(const std::vector<AnimationCurve>& curves, float seconds,
                   std::vector<Vector4>& out) const;
  void ApplyPose();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0.f;      // seconds in the current state (grows past the clip's length)
  uint64_t entries_ = 0;  // bumped on every state change, so a receiver's Play is noticed
  int previous_ = -1;
  float previousTime_ = 0.f;
  float fadeDuration_ = 0.f;
  float fadeElapsed_ = 0.f;
  bool wasDisabled_ = false;
  mutable std::vector<std::string> warned_;

  std::vector<Binding> bindings_;  // one per controller target
  const AnimatorController* boundController_ = nullptr;
  uint64_t boundHierarchy_ = 0;
  std::vector<Vector4> pose_, from_, scratch_;
};

template <>
struct EnumNames<Animator::UpdateMode> {
  static constexpr const char* name = "AnimatorUpdateMode";
  static constexpr EnumEntry<Animator::UpdateMode> table[] = {
      {Animator::UpdateMode::Normal, "Normal"},
      {Animator::UpdateMode::UnscaledTime, "UnscaledTime"}};
};

}  // namespace hc
