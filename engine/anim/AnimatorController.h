#pragma once
// An animator controller: the parameters, states and transitions of one kind of animated thing
// (Doduze, a thief, the chest), read from a JSON file in assets/anim/. One controller is shared by
// every Animator that plays it; the per-object state lives in the Animator.
//
// File format (times in seconds, exit times as a fraction of the clip):
//   {
//     "parameters": [ {"name": "Attack", "type": "trigger"},
//                     {"name": "isWalking", "type": "bool", "default": false},
//                     {"name": "MoveSpeed", "type": "float", "default": 0},
//                     {"name": "LookBlendTree_Index", "type": "int"} ],
//     "defaultState": "Idle",                       (optional: the first state)
//     "states": [ {"name": "Idle", "clip": {"name": "idle", "length": 2, "loop": true}},
//                 {"name": "Attack", "speed": 1, "tag": "attack",
//                  "clip": {"name": "attack", "length": 1.2,
//                           "events": [{"time": 0.6, "function": "DealDmg"}]}} ],
//     "transitions": [ {"from": "AnyState", "to": "Attack",
//                       "conditions": [{"parameter": "Attack", "mode": "if"}]},
//                      {"from": "Attack", "to": "Idle", "exitTime": 0.95, "duration": 0.1} ]
//   }
// Condition modes: "if" / "ifNot" (bool; "if" also for triggers), "greater" / "less" (float, int),
// "equals" / "notEqual" (int) with a "threshold". A transition needs conditions, an exit time or
// both; "duration" (cross-fade seconds, default 0), "offset" (start of the destination as a
// fraction, default 0) and "canTransitionToSelf" (any-state transitions only, default false) are
// optional. An event may carry "string", "float" and "int" arguments.
//
// What a clip moves comes from its curves (AnimationClipFile.h): a "curves" list inside the clip,
// or else the clip file clips/<clip name>.json beside the controller file. A state may instead
// blend clips by a float or int parameter, all played on the state clip's time:
//   {"name": "Locomotion", "clip": {"name": "doduze_locomotion", "length": 1, "loop": true},
//    "blend": {"parameter": "MoveSpeed",
//              "motions": [{"threshold": 0, "clip": "doduze_idle"},
//                          {"threshold": 1.2, "clip": "doduze_walk"}]}}
// The parameter's value between two thresholds mixes their two clips; below the first or above
// the last it plays that one alone. A missing clip file is a warning and that clip moves nothing.
//
// A file with any error is reported field by field and gives an empty controller: its animator
// stays in no state and ignores everything asked of it (with a warning per unknown parameter).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvent.h"

namespace hc {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds, above 0
  bool loop = false;
  std::vector<AnimationEvent> events;  // sorted by time, each within [0, length]
  std::vector<AnimationCurve> curves;
};

// One clip of a state's blend, played where the blend parameter reaches `threshold`.
struct BlendMotion {
  float threshold = 0.f;
  std::string clip;
  std::vector<AnimationCurve> curves;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  AnimationClip clip;  // the state's timing and events; its curves unless it blends
  float speed = 1.f;
  int blendParameter = -1;           // index into the parameters, or -1: the clip's own curves
  std::vector<BlendMotion> motions;  // by increasing threshold
};

// A distinct (path, property) pair that some clip of the controller animates; each animator finds
// these on its own object once.
struct AnimationTarget {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;  // fraction of the source clip
  float duration = 0.f;  // seconds of cross-fade, for the renderer's blend
  float offset = 0.f;    // where the destination starts, as a fraction of its clip
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  // Reads and checks a controller file; errors give an empty controller (never null).
  static std::shared_ptr<const AnimatorController> Load(const std::string& path);
  // The same from text; `source` names it in the log lines. Clips without inline curves read
  // `clipDirectory`/<clip name>.json when a directory is given.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view json,
                                                         std::string_view source,
                                                         const std::string& clipDirectory = {});

  const std::string& source() const { return source_; }
  bool empty() const { return states_.empty(); }

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<AnimationTarget>& targets() const { return targets_; }
  int defaultState() const { return defaultState_; }

  // Index of a parameter or state by name; -1 when there is none.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

 private:
  friend struct AnimatorControllerBuilder;
  std::string source_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<AnimationTarget> targets_;
  int defaultState_ = -1;
};

}  // namespace hc
