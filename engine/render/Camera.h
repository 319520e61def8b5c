#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// A perspective camera looking along its object's +Z with +Y up. Screen coordinates are pixels of
// the current Screen size with the origin at the bottom left.
class Camera final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Camera>& f);
  Camera() = default;
  Camera(const Camera& other) = default;
  ~Camera() override;

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  // Layers drawn: bit n stands for layer n; -1 draws everything.
  int cullingMask = -1;

  // The first live camera whose object is tagged "MainCamera" (in the order they came alive), or
  // null.
  static Camera* main();
  // Every live camera, in the order they came alive.
  static const std::vector<Camera*>& allCameras();

  // Width over height of the screen.
  float aspect() const;
  // The ray from the near plane through a screen point (z is ignored).
  Ray ScreenPointToRay(const Vector3& screenPoint) const;
  // x and y in pixels; z is the distance in front of the camera along its view axis (negative
  // behind it, where x and y come out mirrored as a perspective projection gives them).
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
  // The point at screen (x, y) and z metres in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

  Matrix4x4 worldToCameraMatrix() const;
  // OpenGL-style clip space; the camera looks down its +Z, so the view matrix flips Z for it.
  Matrix4x4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 ViewDirection(const Vector3& screenPoint) const;
};

}  // namespace hc
