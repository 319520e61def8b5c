#pragma once
// A cut scene as data: a duration and tracks, read from a JSON file in assets/anim/.
//
//   {
//     "duration": 8.0,
//     "tracks": [
//       {"name": "Doduze shown", "type": "activation", "binding": "Doduze",
//        "clips": [{"start": 0, "end": 6.5}]},
//       {"name": "Camera", "type": "transform", "binding": "CutSceneRig/Camera",
//        "space": "world", "interpolation": "smooth",
//        "keys": [{"time": 0, "position": [0, 1.6, -3], "rotation": [10, 0, 0]},
//                 {"time": 4, "position": [2, 1.4, 0]}]},
//       {"name": "Doduze animator", "type": "animator", "binding": "Doduze",
//        "keys": [{"time": 1.5, "trigger": "AngryPointingGesture"}]},
//       {"name": "Signals", "type": "signal", "keys": [{"time": 8.0, "signal": "End"}]}
//     ]
//   }
//
// Activation tracks show their object while the time lies in one of their clips [start, end) and
// hide it otherwise. Transform tracks carry position, rotation (Euler degrees) and scale keys,
// each channel on its own; before the first key a channel holds the first key's value, after the
// last the last one's. "space" is "world" (default) or "local", "interpolation" "linear" (default)
// or "smooth" (positions on a Catmull-Rom curve through the keys). Animator tracks fire triggers on
// the bound object's Animator; signal tracks raise named signals on the director. The binding is
// the path of a scene object (see PlayableDirector) and may be left out when the scene binds the
// track from code.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

enum class TimelineTrackType { Activation, Transform, Animator, Signal };

struct TimelineKey {
  float time = 0.f;
  std::string name;  // the trigger or signal
};

template <typename V>
struct TimelineChannel {
  std::vector<float> times;
  std::vector<V> values;
  bool empty() const { return times.empty(); }
};

struct TimelineTrack {
  std::string name;
  TimelineTrackType type = TimelineTrackType::Signal;
  std::string binding;  // object path; empty when bound from code only
  // Activation
  std::vector<std::pair<float, float>> clips;
  // Transform
  bool local = false;
  bool smooth = false;
  TimelineChannel<Vector3> positions;
  TimelineChannel<Quaternion> rotations;
  TimelineChannel<Vector3> scales;
  // Animator and signal
  std::vector<TimelineKey> keys;  // sorted by time

  // The object's active state at `time`.
  bool ActiveAt(float time) const;
  std::optional<Vector3> PositionAt(float time) const;
  std::optional<Quaternion> RotationAt(float time) const;
  std::optional<Vector3> ScaleAt(float time) const;
};

class TimelineAsset {
 public:
  // Reads and checks a timeline file; errors give an empty timeline (never null) of length 0.
  static std::shared_ptr<const TimelineAsset> Load(const std::string& path);
  static std::shared_ptr<const TimelineAsset> Parse(std::string_view json, std::string_view source);

  const std::string& source() const { return source_; }
  float duration() const { return duration_; }
  const std::vector<TimelineTrack>& tracks() const { return tracks_; }
  int FindTrack(std::string_view name) const;

 private:
  friend struct TimelineAssetBuilder;
  std::string source_;
  float duration_ = 0.f;
  std::vector<TimelineTrack> tracks_;
};

}  // namespace hc
