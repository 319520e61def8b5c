#pragma once

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// An axis-aligned rectangle: its lower-left corner and its size (y grows upwards, like the screen).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // A negative size (anchors pulled past each other) still has a well-defined extent.
  float xMin() const { return std::min(x, x + width); }
  float xMax() const { return std::max(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float yMax() const { return std::max(y, y + height); }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  // Edges count as inside, so neighbouring buttons leave no gap between them.
  bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Insets from the four edges of a rectangle (layout padding), in canvas units.
struct RectOffset {
  // The fields scene files set (see the definition).
  static void Describe(Fields<RectOffset>& f);
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Where content sits inside a box: text inside its rect, children inside a layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1 along x (left to right) for axis 0; along y *from the top* for axis 1
// (upper 0, middle 0.5, lower 1), the way layouts fill boxes top-down.
inline float AlignmentFraction(TextAnchor a, int axis) {
  int i = static_cast<int>(a);
  return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* name = "TextAnchor";
  static constexpr EnumEntry<TextAnchor> table[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};

}  // namespace hc
