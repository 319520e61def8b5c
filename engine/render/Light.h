#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// A light. The renderer lights the scene with the brightest live directional light (the sun
// through the windows) plus the ambient colour of the render world; it shines along its object's
// forward. Its shadow map covers shadowDistance metres around the camera.
class Light final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Light>& f);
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

template <>
struct EnumNames<Light::Type> {
  static constexpr const char* name = "LightType";
  static constexpr EnumEntry<Light::Type> table[] = {{Light::Type::Directional, "Directional"}};
};
template <>
struct EnumNames<Light::Shadows> {
  static constexpr const char* name = "LightShadows";
  static constexpr EnumEntry<Light::Shadows> table[] = {{Light::Shadows::None, "None"},
                                                        {Light::Shadows::Hard, "Hard"},
                                                        {Light::Shadows::Soft, "Soft"}};
};

}  // namespace hc
