/*
 * Converts between screen pixels, world points and GL matrices from the camera's fields and its
 * object's pose, and keeps the list of enabled cameras. OnEnable adds to that list, OnDisable and
 * the destructor take away from it, and main() searches it in order. The conversions share one
 * clamped half-angle tangent, and the screen size is read on each call, so a resize takes effect
 * at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/data/Fields.h"

namespace hc {
namespace {

std::vector<Camera*>& Live() {
  static std::vector<Camera*> cameras;
  return cameras;
}

float TanHalfFov(float fieldOfView) {
  // At 180 degrees the tangent of the half angle has no finite value, and at 0 it is zero, which
  // WorldToScreenPoint would divide by. 60 degrees gives tan(30°), about 0.577.
  float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.f);
  return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

}  // namespace

Camera::~Camera() {
  auto& live = Live();
  // A destroyed camera left in the list would be a dangling pointer for main(). When OnDisable has
  // already removed it, this erases nothing.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Camera::OnEnable() {
  auto& live = Live();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Camera::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Camera* Camera::main() {
  for (Camera* c : Live())
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Live(); }

float Camera::aspect() const {
  return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height)
                            : 1.f;
}

// Where a screen point looks, in the camera's frame, scaled so that z is 1.
Vector3 Camera::ViewDirection(const Vector3& screenPoint) const {
  float w = static_cast<float>(std::max(Screen::width, 1));
  float h = static_cast<float>(std::max(Screen::height, 1));
  float t = TanHalfFov(fieldOfView);
  // On a 1600 × 900 screen at 60 degrees, pixel (1600, 450) maps to 1 and 0 across the view,
  // giving about (1.026, 0, 1).
  return {(2.f * screenPoint.x / w - 1.f) * t * aspect(), (2.f * screenPoint.y / h - 1.f) * t, 1.f};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  Vector3 local = ViewDirection(screenPoint);
  const Transform* tr = transform();
  Ray ray;
  // The direction still has z = 1 here, so scaling it by the near distance lands on the near
  // plane; normalizing first would fall short of it away from the centre.
  ray.origin = tr->position() + tr->rotation() * (local * nearClipPlane);
  ray.direction = Vec3::Normalized(tr->rotation() * local);
  return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  const Transform* tr = transform();
  // Only position and rotation are undone, so the object's scale does not affect the result.
  Vector3 local = glm::inverse(tr->rotation()) * (worldPoint - tr->position());
  float t = TanHalfFov(fieldOfView);
  // On the view plane itself there is no projection; treat it as a hair in front.
  float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  float ndcX = local.x / (z * t * aspect());
  float ndcY = local.y / (z * t);
  // Returns the real depth, not the nudged z, so ScreenToWorldPoint can take the result back.
  return {(ndcX + 1.f) * 0.5f * static_cast<float>(Screen::width),
          (ndcY + 1.f) * 0.5f * static_cast<float>(Screen::height), local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
  const Transform* tr = transform();
  return tr->position() + tr->rotation() * (ViewDirection(screenPoint) * screenPoint.z);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* tr = transform();
  Matrix4x4 world = glm::translate(Matrix4x4(1), tr->position()) * glm::mat4_cast(tr->rotation());
  // GL looks down -Z; our cameras look down +Z.
  return glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4x4 Camera::projectionMatrix() const {
  // The same clamp as TanHalfFov, so the drawn image and the screen conversions agree.
  return glm::perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.f) * Mathf::Deg2Rad, aspect(),
                          nearClipPlane, farClipPlane);
}

void Camera::Describe(Fields<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView)
      .Add("nearClipPlane", &Camera::nearClipPlane)
      .Add("farClipPlane", &Camera::farClipPlane)
      .Mask("cullingMask", &Camera::cullingMask);
}

}  // namespace hc
