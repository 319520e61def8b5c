/*
 * Provides scalar, vector and rotation arithmetic over glm and keeps no state; angles cross the
 * interface in degrees and are radians only inside. The rotation functions lean on one another:
 * Euler multiplies three AngleAxis turns, EulerAngles undoes that same order through a matrix, and
 * RotateTowards measures with Angle and moves with Slerp. A change of order in Euler therefore
 * needs new formulas in EulerAngles.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace Mathf {
float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }
float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
int Clamp(int value, int min, int max) { return std::min(std::max(value, min), max); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.f;
  return Clamp01((value - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target when it is within reach prevents overshoot: towards 5 with a step of 1,
  // 2 becomes 3 and 4.5 becomes 5.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float current, float target) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}
}  // namespace Mathf

namespace Vec3 {
float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float m = glm::length(d);
  if (m <= maxDistance || m == 0.f) return target;
  return current + d / m * maxDistance;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  // Dividing by the squared length lets the normal have any length: (1, 2, 3) against (0, 2, 0)
  // gives (1, 0, 3). A near-zero normal defines no plane, so v comes back unchanged.
  float sq = glm::dot(planeNormal, planeNormal);
  if (sq < Mathf::Epsilon) return v;
  return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}
float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
  float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
  return std::acos(c) * Mathf::Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0.f ? -a : a;
}
}  // namespace Vec3

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Vec3::Normalized(axis);
  if (n == Vector3(0)) return identity;
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}
Quaternion Euler(float x, float y, float z) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]. Element (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Within about a quarter of a degree of vertical, cos(x) is so small that the entries both atan2
  // calls read are mostly rounding noise.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll share one axis, keep roll at zero.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float rad) {
    float d = std::fmod(rad * Mathf::Rad2Deg, 360.f);
    if (d < 0.f) d += 360.f;
    // Adding 360 to a tiny negative angle can round to 360 itself, so values this close to a full
    // turn become 0 and the result stays below 360.
    if (d >= 359.9999f) d = 0.f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Vec3::Normalized(forward);
  if (f == Vector3(0)) return identity;
  Vector3 r = glm::cross(up, f);
  if (Vec3::SqrMagnitude(r) < 1e-10f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
  }
  r = glm::normalize(r);
  // Crossing in this order keeps the basis right-handed; right, up and forward become the matrix
  // columns, the images of +X, +Y and +Z.
  Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.f);
  return d > 1.f - 1e-7f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle returns exactly 0 for nearly equal rotations, which keeps the division below valid. With
  // 90 degrees between them and a limit of 30, Slerp gets t = 1/3.
  if (angle == 0.f) return to;
  return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace Quat

}  // namespace hc
