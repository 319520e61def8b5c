/*
 * Turns timeline JSON into a TimelineAsset and samples its tracks at a given time. Load and Parse
 * both go through TimelineAssetBuilder, which lets TimelineParser fill the duration and tracks
 * while the DataReader gathers errors. The parser sorts the keys by time and splits transform keys
 * into separate channels. Sampling relies on that order: Locate finds the surrounding keys by
 * binary search, and PositionAt, RotationAt and ScaleAt blend between them.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

#include "engine/anim/CatmullRomPath.h"
#include "engine/data/DataReader.h"

namespace hc {
namespace {

// The key segment holding `time`: the index of its first key and how far along it is. Before the
// first key and after the last the ends hold.
template <typename V>
bool Locate(const TimelineChannel<V>& c, float time, size_t& i, float& t) {
  // False means the channel has no keys, and i and t are then left unset.
  if (c.empty()) return false;
  // Finds the first key strictly later than `time`, so the times must be sorted. A time exactly on
  // a key selects that key with t 0, and of several keys at one time the last is used.
  auto it = std::upper_bound(c.times.begin(), c.times.end(), time);
  if (it == c.times.begin()) {
    i = 0;
    t = 0.f;
  } else if (it == c.times.end()) {
    i = c.times.size() - 1;
    t = 0.f;
  } else {
    i = static_cast<size_t>(it - c.times.begin()) - 1;
    float span = c.times[i + 1] - c.times[i];
    // With keys at 0 and 4, time 3 gives i 0 and t 0.75.
    t = span > 0.f ? (time - c.times[i]) / span : 1.f;
  }
  return true;
}

// Blends in a straight line between the two keys around `time`: values 10 and 20 with t 0.25 give
// 12.5. An empty channel gives nothing.
template <typename V>
std::optional<V> Linear(const TimelineChannel<V>& c, float time) {
  size_t i;
  float t;
  if (!Locate(c, time, i, t)) return std::nullopt;
  // Returns the key's value unchanged when exactly on it, and keeps i + 1 in range at the last
  // key.
  if (t <= 0.f || i + 1 >= c.values.size()) return c.values[i];
  return c.values[i] + (c.values[i + 1] - c.values[i]) * t;
}

// Writes straight into the asset's duration and track list through references. After an error it
// goes on with the next entry where it can, so one pass can report several mistakes.
class TimelineParser {
 public:
  TimelineParser(DataReader& reader, float& duration, std::vector<TimelineTrack>& tracks)
      : r_(reader), duration_(duration), tracks_(tracks) {}

  void Run(const Json& root) {
    r_.CheckKeys(root, "", {"duration", "tracks"});
    if (auto d = r_.Number(root, "", "duration", true)) {
      if (*d < 0.f)
        r_.Error("duration", "must not be negative");
      else
        duration_ = *d;
    }
    r_.ForEachObject(root, "", "tracks", true,
                     [&](const Json& j, const std::string& at) { Track(j, at); });
  }

 private:
  void Track(const Json& j, const std::string& at) {
    TimelineTrack track;
    auto name = r_.String(j, at, "name", true);
    auto type = r_.String(j, at, "type", true);
    track.binding = r_.String(j, at, "binding").value_or("");
    // Tested only after both reads, so that a track lacking both its name and its type has both
    // looked up.
    if (!name || !type) return;
    // Names must be unique because FindTrack and the director's bindings look tracks up by name
    // alone.
    for (const auto& other : tracks_)
      if (other.name == *name)
        return r_.Error(DataReader::Field(at, "name"), "track '", *name, "' is declared twice");
    track.name = *name;
    if (*type == "activation") {
      track.type = TimelineTrackType::Activation;
      // Each type checks its own list of keys, so a field belonging to another type, such as
      // "clips" on a transform track, does not match.
      r_.CheckKeys(j, at, {"name", "type", "binding", "clips"});
      Clips(j, at, track);
    } else if (*type == "transform") {
      track.type = TimelineTrackType::Transform;
      r_.CheckKeys(j, at, {"name", "type", "binding", "space", "interpolation", "keys"});
      Transform(j, at, track);
    } else if (*type == "animator") {
      track.type = TimelineTrackType::Animator;
      r_.CheckKeys(j, at, {"name", "type", "binding", "keys"});
      Keys(j, at, "trigger", track);
    } else if (*type == "signal") {
      track.type = TimelineTrackType::Signal;
      r_.CheckKeys(j, at, {"name", "type", "binding", "keys"});
      Keys(j, at, "signal", track);
    } else {
      return r_.Error(DataReader::Field(at, "type"), "'", *type,
                      "' is not a track type (activation, transform, animator, signal)");
    }
    tracks_.push_back(std::move(track));
  }

  // Reads a required time into `out`. On false, `out` is untouched and the caller drops the whole
  // entry.
  bool Time(const Json& j, const std::string& at, const char* key, float& out) {
    auto t = r_.Number(j, at, key, true);
    if (!t) return false;
    if (*t < 0.f) {
      r_.Error(DataReader::Field(at, key), "must not be negative");
      return false;
    }
    out = *t;
    return true;
  }

  void Clips(const Json& j, const std::string& at, TimelineTrack& track) {
    r_.ForEachObject(j, at, "clips", true, [&](const Json& c, const std::string& cat) {
      r_.CheckKeys(c, cat, {"start", "end"});
      float start = 0.f, end = 0.f;
      if (!Time(c, cat, "start", start) || !Time(c, cat, "end", end)) return;
      // An equal start and end is refused too, as the half-open clip [start, end) would contain no
      // time at all.
      if (end <= start) return r_.Error(DataReader::Field(cat, "end"), "must come after start");
      track.clips.emplace_back(start, end);
    });
  }

  void Transform(const Json& j, const std::string& at, TimelineTrack& track) {
    std::string space = r_.String(j, at, "space").value_or("world");
    if (space != "world" && space != "local")
      r_.Error(DataReader::Field(at, "space"), "'", space, "' is not world or local");
    // An unknown space has been reported by now and is read as world, so the keys below still get
    // checked.
    track.local = space == "local";
    std::string interp = r_.String(j, at, "interpolation").value_or("linear");
    if (interp != "linear" && interp != "smooth")
      r_.Error(DataReader::Field(at, "interpolation"), "'", interp, "' is not linear or smooth");
    track.smooth = interp == "smooth";
    // One key as written in the file, holding up to three channels until they are split below.
    struct Key {
      float time;
      std::optional<Vector3> position, rotation, scale;
    };
    std::vector<Key> read;
    r_.ForEachObject(j, at, "keys", true, [&](const Json& k, const std::string& kat) {
      r_.CheckKeys(k, kat, {"time", "position", "rotation", "scale"});
      Key key{};
      if (!Time(k, kat, "time", key.time)) return;
      key.position = r_.Vec3(k, kat, "position");
      key.rotation = r_.Vec3(k, kat, "rotation");
      key.scale = r_.Vec3(k, kat, "scale");
      if (!key.position && !key.rotation && !key.scale)
        return r_.Error(kat, "a key needs a position, a rotation or a scale");
      read.push_back(key);
    });
    // Sorting before the split leaves every channel in time order, as Locate needs. Keys at equal
    // times keep their file order, so the later one in the file takes over from that time on.
    std::stable_sort(read.begin(), read.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    // Each channel gets only the keys that name it. With position at 0 and 4 but rotation only at
    // 0, the position moves while the rotation holds its single value throughout.
    for (const Key& k : read) {
      if (k.position) {
        track.positions.times.push_back(k.time);
        track.positions.values.push_back(*k.position);
      }
      if (k.rotation) {
        track.rotations.times.push_back(k.time);
        // Converted once here, so that RotationAt can interpolate between quaternions.
        track.rotations.values.push_back(Quat::Euler(*k.rotation));
      }
      if (k.scale) {
        track.scales.times.push_back(k.time);
        track.scales.values.push_back(*k.scale);
      }
    }
  }

  // Shared by animator and signal tracks; `what` is the field that holds the name, "trigger" or
  // "signal".
  void Keys(const Json& j, const std::string& at, const char* what, TimelineTrack& track) {
    r_.ForEachObject(j, at, "keys", true, [&](const Json& k, const std::string& kat) {
      r_.CheckKeys(k, kat, {"time", what});
      TimelineKey key;
      auto name = r_.String(k, kat, what, true);
      if (!Time(k, kat, "time", key.time) || !name) return;
      if (name->empty()) return r_.Error(DataReader::Field(kat, what), "empty name");
      key.name = *name;
      track.keys.push_back(std::move(key));
    });
    // The file may list keys in any order; those with equal times keep the order they were written
    // in.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
  }

  DataReader& r_;
  float& duration_;
  std::vector<TimelineTrack>& tracks_;
};

}  // namespace

bool TimelineTrack::ActiveAt(float time) const {
  // Clips may overlap or touch: [0, 2) and [2, 4) keep the object active through 2 without a gap.
  // A track without clips is inactive at all times.
  for (const auto& [start, end] : clips)
    if (time >= start && time < end) return true;
  return false;
}

std::optional<Vector3> TimelineTrack::PositionAt(float time) const {
  // Curves need at least three keys. Empty channels take this way out as well, which is why the
  // result of Locate goes unchecked below.
  if (!smooth || positions.times.size() < 3) return Linear(positions, time);
  size_t i;
  float t;
  Locate(positions, time, i, t);
  const auto& v = positions.values;
  size_t n = v.size();
  if (t <= 0.f || i + 1 >= n) return v[i];
  // At the ends the missing neighbour is replaced by the end key itself. With four keys, the first
  // segment uses keys 0, 0, 1, 2 and the last 2, 3 with outer keys 1 and 3.
  return CatmullRomPath::Segment(v[i == 0 ? 0 : i - 1], v[i], v[i + 1], v[std::min(i + 2, n - 1)],
                                 t);
}

// Follows the same key lookup as positions, but turns between the keys with a slerp; `smooth` has
// no effect on rotations.
std::optional<Quaternion> TimelineTrack::RotationAt(float time) const {
  size_t i;
  float t;
  if (!Locate(rotations, time, i, t)) return std::nullopt;
  const auto& v = rotations.values;
  if (t <= 0.f || i + 1 >= v.size()) return v[i];
  return Quat::Slerp(v[i], v[i + 1], t);
}

std::optional<Vector3> TimelineTrack::ScaleAt(float time) const { return Linear(scales, time); }

// Reads a document into a timeline; on any error the director gets an empty one.
struct TimelineAssetBuilder {
  static std::shared_ptr<const TimelineAsset> Build(DataReader& reader,
                                                    const std::optional<Json>& root) {
    return reader.FillOrEmpty<TimelineAsset>(
        root, "the timeline plays nothing until the file is fixed",
        [&](TimelineAsset& t, const Json* doc) {
          // Set even when there is no document to read, so the empty timeline still carries its
          // source for log messages.
          t.source_ = reader.source();
          if (doc) TimelineParser(reader, t.duration_, t.tracks_).Run(*doc);
        });
  }
};

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(const std::string& path) {
  DataReader reader = DataReader::ForFile(path);
  return TimelineAssetBuilder::Build(reader, reader.ReadDocument(path));
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Parse(std::string_view json,
                                                          std::string_view source) {
  DataReader reader{std::string(source)};
  return TimelineAssetBuilder::Build(reader, reader.Parse(json));
}

// The index also fits tracks() and the director's list of resolved objects; -1 means no track has
// that name.
int TimelineAsset::FindTrack(std::string_view name) const {
  for (size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace hc
