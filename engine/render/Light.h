#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hc {

// A light. The renderer lights the scene with the brightest live directional light (the sun
// through the windows) plus the ambient colour of the render world; it shines along its object's
// forward. Its shadow map covers shadowDistance metres around the camera.
class Light final : public Behaviour {
 public:
  enum class Type { Directional };
  enum class Shadows { None, Hard, Soft };

  Light() = default;
  Light(const Light&) = default;
  ~Light() override;

  Type type = Type::Directional;
  Color color = Color::White();
  float intensity = 1.f;
  Shadows shadows = Shadows::Soft;
  // 0: shadows as bright as the lit side, 1: only ambient light in the shadow.
  float shadowStrength = 0.8f;
  float shadowDistance = 25.f;

  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hc
