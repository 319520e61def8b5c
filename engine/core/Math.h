#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hc {

// World axes: +X right, +Y up, +Z forward. Rotations follow the right-hand rule about each axis,
// which on these axes turns +Z towards +X for a positive yaw and tips the view down for a positive
// pitch. Euler angles are degrees, applied Z first, then X, then Y.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend bool operator==(const Color&, const Color&) = default;
};

// A half-line from an origin along a direction (kept normalized by whoever makes it).
struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Epsilon = 1e-6f;

float Clamp(float value, float min, float max);
float Clamp01(float value);
int Clamp(int value, int min, int max);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Unsigned angle in degrees between two directions, in [0, 180].
float Angle(const Vector3& from, const Vector3& to);
// Angle in degrees from `from` to `to`, positive when turning about `axis` by the right-hand rule
// (a positive yaw about +Y turns +Z towards +X).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
}  // namespace Vec3

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};

Quaternion Euler(float x, float y, float z);  // degrees, Z then X then Y
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up lies in the plane of `forward` and `up`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to [0, 1]
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

}  // namespace hc
