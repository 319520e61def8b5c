/*
 * Keeps a light in the render world's list while it is enabled, and names the fields scene files
 * set.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderWorld.h"

namespace hc {

Light::~Light() {
  // Also done here so that no destroyed light stays listed; without a render world there is no
  // list to leave.
  if (RenderWorld* world = RenderWorld::Find()) world->lights().Remove(this);
}

Vector3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() { RenderWorld::Get().lights().Add(this); }

void Light::OnDisable() {
  if (RenderWorld* world = RenderWorld::Find()) world->lights().Remove(this);
}

void Light::Describe(Fields<Light>& f) {
  f.Add("type", &Light::type)
      .Add("color", &Light::color)
      .Add("intensity", &Light::intensity)
      .Add("shadows", &Light::shadows)
      .Add("shadowStrength", &Light::shadowStrength)
      .Add("shadowDistance", &Light::shadowDistance);
}

}  // namespace hc
