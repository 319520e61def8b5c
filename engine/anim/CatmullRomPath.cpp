/*
 * Turns a list of points into a table of curve samples with the distance travelled to each, all
 * built in the constructor. Evaluate and FractionAtPoint then only look things up. samples_ and
 * lengths_ share their indices, and point i sits at sample i * resolution_.
 */
#include "engine/anim/CatmullRomPath.h"

#include <algorithm>

namespace hc {

Vector3 CatmullRomPath::Segment(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                const Vector3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : resolution_(std::max(1, resolution)) {
  // Repeated points would make zero-length segments with no direction; one copy is enough.
  for (const Vector3& p : points)
    if (points_.empty() || Vec3::SqrMagnitude(p - points_.back()) > 1e-12f) points_.push_back(p);
  if (points_.empty()) return;
  samples_.push_back(points_.front());
  lengths_.push_back(0.f);
  const size_t n = points_.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3& p0 = points_[i == 0 ? 0 : i - 1];
    const Vector3& p3 = points_[std::min(i + 2, n - 1)];
    for (int s = 1; s <= resolution_; ++s) {
      // The last sample of a segment is its end point exactly, so the curve meets every point.
      Vector3 q = s == resolution_
                      ? points_[i + 1]
                      : Segment(p0, points_[i], points_[i + 1], p3,
                                static_cast<float>(s) / static_cast<float>(resolution_));
      // Measured before q is appended, while samples_.back() is still the previous sample.
      lengths_.push_back(lengths_.back() + Vec3::Distance(samples_.back(), q));
      samples_.push_back(q);
    }
  }
}

Vector3 CatmullRomPath::Evaluate(float fraction) const {
  if (samples_.empty()) return Vector3(0.f);
  if (samples_.size() == 1 || length() <= 0.f) return samples_.front();
  float d = std::clamp(fraction, 0.f, 1.f) * length();
  auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
  // At fraction 1 no sample lies beyond d, so the end point is returned.
  if (it == lengths_.end()) return samples_.back();
  size_t i = static_cast<size_t>(it - lengths_.begin());  // first sample beyond d; i >= 1
  float span = lengths_[i] - lengths_[i - 1];
  // Distances of 2 and 4 around d = 3 give t = 0.5, halfway along the straight line between the
  // two samples.
  float t = span > 0.f ? (d - lengths_[i - 1]) / span : 0.f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

float CatmullRomPath::FractionAtPoint(size_t index) const {
  if (points_.empty() || length() <= 0.f) return 0.f;
  // With a resolution of 10, point 2 is sample 20. The index counts points after repeats were
  // dropped, and one past the end means the last point.
  size_t sample = std::min(index, points_.size() - 1) * static_cast<size_t>(resolution_);
  return lengths_[sample] / length();
}

}  // namespace hc
