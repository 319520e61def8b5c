#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace hc {

// A Catmull-Rom curve through a list of points, measured by sampling each segment `resolution`
// times so it can be travelled at an even speed. The curve passes through every point; the ends
// repeat their point as the outer control point.
class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  CatmullRomPath(std::vector<Vector3> points, int resolution);

  float length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
  // The point `fraction` of the way along by length, in [0, 1] (clamped).
  Vector3 Evaluate(float fraction) const;
  // Where on the curve (by length, 0 → 1) the i-th point lies.
  float FractionAtPoint(size_t index) const;
  const std::vector<Vector3>& points() const { return points_; }

  // The curve segment from p1 to p2 with neighbours p0 and p3, at t in [0, 1].
  static Vector3 Segment(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         float t);

 private:
  std::vector<Vector3> points_;
  std::vector<Vector3> samples_;
  std::vector<float> lengths_;  // distance along the curve of each sample
  int resolution_ = 10;
};

}  // namespace hc
