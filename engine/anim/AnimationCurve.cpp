/*
 * Samples animation curves over time and combines the sampled values. Every property travels as a
 * Vector4, with rotations held as quaternions in x, y, z, w order, so Evaluate, Blend and Compose
 * each pick their arithmetic by property. One table supplies the names and component counts that
 * the clip reader checks against. Evaluate relies on keys sorted by rising time and does not check
 * this itself.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <array>

namespace hc {
namespace {

struct Entry {
  AnimatedProperty property;
  std::string_view name;
  // Counts the numbers written in a key, not those stored: rotation has 3 angles here but 4
  // quaternion components in memory.
  int components;
};

constexpr std::array kProperties{
    Entry{AnimatedProperty::Position, "position", 3},
    Entry{AnimatedProperty::Rotation, "rotation", 3},
    Entry{AnimatedProperty::Scale, "scale", 3},
    Entry{AnimatedProperty::Active, "active", 1},
    Entry{AnimatedProperty::Alpha, "alpha", 1},
    Entry{AnimatedProperty::Color, "color", 4},
    Entry{AnimatedProperty::FillAmount, "fillAmount", 1},
    Entry{AnimatedProperty::Size, "size", 2},
    Entry{AnimatedProperty::AnchoredPosition, "anchoredPosition", 2},
    Entry{AnimatedProperty::MaterialColor, "materialColor", 4},
};

const Entry& Find(AnimatedProperty property) {
  for (const Entry& e : kProperties)
    if (e.property == property) return e;
  // A property without a table entry is treated as position.
  return kProperties.front();
}

// The quaternion constructor takes w first, while the vector keeps it last.
Quaternion AsQuaternion(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }
Vector4 AsVector(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

namespace AnimatedProperties {

std::optional<AnimatedProperty> FromName(std::string_view name) {
  for (const Entry& e : kProperties)
    if (e.name == name) return e.property;
  return std::nullopt;
}

std::string_view Name(AnimatedProperty property) { return Find(property).name; }

std::string NameList() {
  std::string out;
  for (const Entry& e : kProperties) {
    if (!out.empty()) out += ", ";
    out += e.name;
  }
  return out;
}

int KeyedComponents(AnimatedProperty property) { return Find(property).components; }

bool IsDiscrete(AnimatedProperty property) { return property == AnimatedProperty::Active; }

Vector4 Blend(AnimatedProperty property, const Vector4& a, const Vector4& b, float t) {
  // Weights outside 0 to 1 return an end value unchanged, so Blend never overshoots, unlike
  // Evaluate.
  if (t <= 0.f) return a;
  if (t >= 1.f) return b;
  // On/off values cannot be mixed, so they switch at the halfway point; exactly 0.5 already gives
  // b.
  if (IsDiscrete(property)) return t < 0.5f ? a : b;
  if (property == AnimatedProperty::Rotation)
    return AsVector(Quat::Slerp(AsQuaternion(a), AsQuaternion(b), t));
  return a + (b - a) * t;
}

Vector4 Compose(AnimatedProperty property, const Vector4& rest, const Vector4& relative) {
  switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::AnchoredPosition:
    case AnimatedProperty::Size:
      return rest + relative;
    case AnimatedProperty::Rotation:
      // The order matters: the offset turns the object within its rest orientation.
      return AsVector(AsQuaternion(rest) * AsQuaternion(relative));
    case AnimatedProperty::Active:
      return relative;
    // Scale, alpha, fill amount and colours are factors, so 1 leaves the rest value alone: a rest
    // scale of 2 with a relative 1.5 gives 3.
    default:
      return rest * relative;
  }
}

}  // namespace AnimatedProperties

Vector4 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return Vector4(0);
  // These two returns hold the end values outside the keys, and also guarantee that the search
  // below finds a key with another before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the one before it starts the segment.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (interpolation == Interpolation::Stepped || AnimatedProperties::IsDiscrete(property))
    return a.value;
  const float span = b.time - a.time;
  // The easing belongs to the key that starts the segment. With linear keys of 0 at 0 s and 10 at
  // 2 s, time 0.5 gives t = 0.25 and a value of 2.5.
  const float t = span > 0.f ? Easing::Evaluate(a.ease, (time - a.time) / span) : 1.f;
  if (property == AnimatedProperty::Rotation)
    // Easings that overshoot (back, elastic) go past the key: slerp extrapolates there too.
    return AsVector(glm::slerp(AsQuaternion(a.value), AsQuaternion(b.value), t));
  return a.value + (b.value - a.value) * t;
}

}  // namespace hc
