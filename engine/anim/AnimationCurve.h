#pragma once
// Keyframed curves: what a clip moves. Each curve drives one property of one object, named by its
// path from the animator's object ("" or "." the object itself, "Hips/LegL" below it), through
// keys at times in the clip. Between two keys a linear curve eases from one value to the next
// (linearly unless the earlier key names an easing); a stepped curve holds each key's value until
// the next key. Rotations are keyed in Euler degrees and turn along the shortest arc between two
// keys (so keys more than 180° apart need one between them).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"

namespace hc {

enum class AnimatedProperty {
  Position,    // Transform local position [x, y, z]
  Rotation,    // Transform local rotation, keyed [x, y, z] Euler degrees, held as a quaternion
  Scale,       // Transform local scale [x, y, z] or one number
  Active,      // GameObject::SetActive, true / false (always stepped)
  Alpha,       // Graphic colour alpha
  Color,       // Graphic colour [r, g, b, a]
  FillAmount,  // Image fill amount
  Size,        // RectTransform size [w, h]
  AnchoredPosition,  // RectTransform anchored position [x, y]
  MaterialColor,     // MeshRenderer's own material colour [r, g, b, a]
};

namespace AnimatedProperties {
// "position" → AnimatedProperty::Position; nothing for an unknown name.
std::optional<AnimatedProperty> FromName(std::string_view name);
std::string_view Name(AnimatedProperty property);
// The names, for error lines ("position, rotation, ...").
std::string NameList();
// How many numbers a key's value holds in the file (rotation: three angles).
int KeyedComponents(AnimatedProperty property);
// Whether values jump rather than blend (a bool): they switch halfway through a cross-fade.
bool IsDiscrete(AnimatedProperty property);
// a → b by t in [0, 1]: shortest-arc slerp for rotations, halfway switch for discrete values,
// linear otherwise.
Vector4 Blend(AnimatedProperty property, const Vector4& a, const Vector4& b, float t);
// A relative key's value on top of the rest value.
Vector4 Compose(AnimatedProperty property, const Vector4& rest, const Vector4& relative);
}  // namespace AnimatedProperties

struct AnimationKey {
  float time = 0.f;  // seconds into the clip
  Vector4 value{0};  // rotations as a quaternion (x, y, z, w); others in their first components
  Ease ease = Ease::Linear;  // shape of the way to the next key
};

struct AnimationCurve {
  enum class Interpolation { Linear, Stepped };

  std::string path;  // "" for the animator's own object
  AnimatedProperty property = AnimatedProperty::Position;
  Interpolation interpolation = Interpolation::Linear;
  // Keys relative to the pose the object had when the animator found it: offsets added to a
  // position, anchored position or size; turns after its rotation; factors of its scale, alpha,
  // colour or fill. Lets one clip serve rigs of different proportions.
  bool relative = false;
  std::vector<AnimationKey> keys;  // at least one, in increasing time
  // Index into the controller's list of distinct (path, property) targets, set when it loads.
  int target = -1;

  // The value at `time` seconds: the first key's before it, the last key's after it.
  Vector4 Evaluate(float time) const;
};

}  // namespace hc
