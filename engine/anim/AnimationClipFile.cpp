/*
 * Turns a JSON list of curves into AnimationCurve values, checking each part as it is read. Load
 * opens a clip file and hands its root to ReadCurves, which runs one CurveReader over the list;
 * there Curve reads the settings, Key each entry's time and easing, and Value the number, list or
 * boolean. All of them report to one shared DataReader and drop only the bad key or curve, so
 * reading carries on. A curve reaches the output last, once it has at least one good key.
 */
#include "engine/anim/AnimationClipFile.h"

#include <algorithm>

namespace hc::AnimationClipFile {
namespace {

// "." and "./Hips/" name what "" and "Hips" do.
std::string NormalPath(std::string path) {
  while (path.starts_with("./")) path.erase(0, 2);
  // The loop above leaves "." from "./.", so this test has to follow it. Without one spelling per
  // object, the duplicate check in Curve would miss pairs.
  if (path == ".") path.clear();
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

// Holds the reader by reference, so it must not outlive it. The length and the relative default
// apply to all curves read through one instance.
class CurveReader {
 public:
  CurveReader(DataReader& reader, float length, bool relative)
      : r_(reader), length_(length), relative_(relative) {}

  // Appends at most one curve to out. The property is settled before the keys, because it decides
  // what form their values take.
  void Curve(const Json& j, const std::string& at, std::vector<AnimationCurve>& out) {
    r_.CheckKeys(j, at, {"path", "property", "interpolation", "ease", "relative", "keys"});
    AnimationCurve c;
    c.path = NormalPath(r_.String(j, at, "path").value_or(""));
    auto property = r_.String(j, at, "property", true);
    if (!property) return;
    auto p = AnimatedProperties::FromName(*property);
    if (!p)
      return r_.Error(DataReader::Field(at, "property"), "'", *property, "' is not a property (",
                      AnimatedProperties::NameList(), ")");
    c.property = *p;
    // Compares with curves already accepted, so the first good one wins, and a curve that failed
    // earlier does not block a later one for the same path and property.
    for (const AnimationCurve& other : out)
      if (other.path == c.path && other.property == c.property)
        return r_.Error(DataReader::Field(at, "property"), "'", *property, "' of '", c.path,
                        "' is animated twice in this clip; the second curve is left out");
    c.relative = r_.Boolean(j, at, "relative").value_or(relative_);
    if (c.relative && c.property == AnimatedProperty::Active) {
      // The warning is for a curve that asks for it itself; a default inherited from the list is
      // dropped silently.
      if (j.contains("relative"))
        r_.Warning(DataReader::Field(at, "relative"), "'active' cannot be relative; ignored");
      c.relative = false;
    }
    if (auto mode = r_.String(j, at, "interpolation")) {
      if (*mode == "stepped")
        c.interpolation = AnimationCurve::Interpolation::Stepped;
      else if (*mode != "linear")
        r_.Error(DataReader::Field(at, "interpolation"), "'", *mode,
                 "' is not an interpolation (linear, stepped); linear it is");
    }
    Ease ease = Ease::Linear;
    if (auto name = r_.String(j, at, "ease"))
      ease = EaseNamed(*name, DataReader::Field(at, "ease"));
    const Json* keys = r_.Array(j, at, "keys", true);
    if (!keys) return;
    for (size_t i = 0; i < keys->size(); ++i) {
      const std::string kat = DataReader::Item(at, "keys", i);
      AnimationKey key;
      // The curve's easing goes in first, and Key overwrites it when the entry names its own.
      key.ease = ease;
      // Key sees the keys accepted so far through c, so a rejected one does not count for the
      // order: times 0, 2, 1, 3 keep 0, 2 and 3.
      if (Key((*keys)[i], kat, c, key)) c.keys.push_back(key);
    }
    if (c.keys.empty())
      return r_.Error(DataReader::Field(at, "keys"), "a curve needs at least one key");
    out.push_back(std::move(c));
  }

 private:
  Ease EaseNamed(const std::string& name, const std::string& at) {
    if (auto e = Easing::FromName(name)) return *e;
    r_.Error(at, "'", name, "' is not an easing (Linear, InOutSine, OutBack, ...); Linear it is");
    return Ease::Linear;
  }

  // Fills key and returns true when the entry is usable; on false the caller discards it.
  bool Key(const Json& k, const std::string& at, const AnimationCurve& c, AnimationKey& key) {
    if (!k.is_array() || k.size() < 2 || k.size() > 3 || !k[0].is_number()) {
      r_.Error(at, "expected [time, value] or [time, value, \"Ease\"]");
      return false;
    }
    key.time = k[0].get<float>();
    if (key.time < 0.f) {
      r_.Error(at, "time ", key.time, " s is before the clip starts");
      return false;
    }
    // Times must strictly rise, since Evaluate searches the keys by time and divides by the gap
    // between neighbours.
    if (!c.keys.empty() && key.time <= c.keys.back().time) {
      r_.Error(at, "time ", key.time, " s does not come after the previous key (",
               c.keys.back().time, " s)");
      return false;
    }
    // The small margin forgives rounding in the file's numbers. A late key is still kept, and the
    // segment leading to it still shapes the clip: with a length of 1, keys of 0 at 0 s and 10 at
    // 2 s reach 5 at the end.
    if (length_ > 0.f && key.time > length_ + 1e-4f)
      r_.Warning(at, "time ", key.time, " s lies after the clip's end (", length_,
                 " s) and is never reached");
    if (k.size() == 3) {
      if (!k[2].is_string()) {
        r_.Error(at, "the third entry names an easing (\"InOutSine\")");
        return false;
      }
      // An unknown name here gives Linear, not the curve's own easing.
      key.ease = EaseNamed(k[2].get<std::string>(), at);
    }
    return Value(k[1], at, c.property, key.value);
  }

  // Packs a value of any property into four floats, the one form in which curves store and blend
  // them.
  bool Value(const Json& v, const std::string& at, AnimatedProperty p, Vector4& out) {
    const int n = AnimatedProperties::KeyedComponents(p);
    const std::string_view name = AnimatedProperties::Name(p);
    if (p == AnimatedProperty::Active) {
      if (!v.is_boolean()) {
        r_.Error(at, "'active' takes true or false");
        return false;
      }
      out = Vector4(v.get<bool>() ? 1.f : 0.f);
      return true;
    }
    // A single number for scale fills every axis, so 2 means (2, 2, 2).
    if (v.is_number() && (n == 1 || p == AnimatedProperty::Scale)) {
      out = Vector4(v.get<float>());
      return true;
    }
    const bool isColor = p == AnimatedProperty::Color || p == AnimatedProperty::MaterialColor;
    const bool sizeFits =
        v.is_array() && (static_cast<int>(v.size()) == n || (isColor && v.size() == 3));
    if (!sizeFits ||
        !std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); })) {
      r_.Error(at, "'", name, "' takes ", n == 1 ? "a number" : std::to_string(n) + " numbers",
               isColor ? " (or 3, alpha 1)" : "");
      return false;
    }
    // The last component starts at 1, which gives a three-number colour its alpha: [1, 0, 0]
    // becomes (1, 0, 0, 1).
    out = Vector4(0.f, 0.f, 0.f, 1.f);
    for (size_t i = 0; i < v.size(); ++i) out[static_cast<int>(i)] = v[i].get<float>();
    // Rotations are keyed as three Euler angles but stored as a quaternion in x, y, z, w order,
    // which Evaluate and Blend need for slerp.
    if (p == AnimatedProperty::Rotation) {
      const Quaternion q = Quat::Euler(out.x, out.y, out.z);
      out = Vector4(q.x, q.y, q.z, q.w);
    }
    return true;
  }

  DataReader& r_;
  float length_;
  bool relative_;
};

}  // namespace

// Adds to out without clearing it, so curves already there also take part in the duplicate check.
void ReadCurves(DataReader& reader, const Json& object, std::string_view at, float length,
                std::vector<AnimationCurve>& out) {
  // "relative" beside the list is the default of its curves.
  CurveReader curves(reader, length, reader.Boolean(object, at, "relative").value_or(false));
  reader.ForEachObject(object, at, "curves", false,
                       [&](const Json& j, const std::string& cat) { curves.Curve(j, cat, out); });
}

std::vector<AnimationCurve> Load(const std::string& path, float length) {
  std::vector<AnimationCurve> out;
  DataReader reader = DataReader::ForFile(path);
  if (auto root = reader.ReadDocument(path)) {
    reader.CheckKeys(*root, "", {"curves", "relative"});
    if (!root->contains("curves")) reader.Error("curves", "missing");
    ReadCurves(reader, *root, "", length, out);
  }
  // Runs even when the document could not be read, in which case out is still empty.
  reader.Finish("the clip moves only what its good curves name");
  return out;
}

}  // namespace hc::AnimationClipFile
