/*
 * Turns the particles simulated by the ParticleSystem on the same object into tinted screen quads.
 * Awake and OnEnable flag that system as drawn in the canvas, and CollectQuads then reads its
 * particles without changing them.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/ParticleSystem.h"

namespace hc {

ParticleSystem* UiParticles::particleSystem() const {
  return gameObject()->GetComponent<ParticleSystem>();
}

void UiParticles::Awake() {
  Graphic::Awake();
  ParticleSystem* ps = particleSystem();
  if (!ps) ps = gameObject()->AddComponent<ParticleSystem>();
  ps->drawnInCanvas = true;
}

void UiParticles::OnEnable() {
  Graphic::OnEnable();
  // Unlike Awake, this does not add a missing effect.
  if (ParticleSystem* ps = particleSystem()) ps->drawnInCanvas = true;
}

void UiParticles::CollectQuads(std::vector<Quad>& out) const {
  out.clear();
  const ParticleSystem* ps = particleSystem();
  if (!ps) return;
  // Sizes are in the object's units; the object's scale (the canvas's, under a canvas) turns
  // them into pixels.
  const Vector3 scale = transform()->lossyScale();
  // One factor for both axes keeps quads square, and the absolute values keep a mirrored scale
  // from giving negative sizes.
  const float toPixels = std::max(std::fabs(scale.x), std::fabs(scale.y));
  const Color tint = drawColor();
  // Stopping short of 1 keeps the divisor below above zero.
  const float from = std::clamp(fadeFrom, 0.f, 0.999f);
  out.reserve(ps->particles().size());
  for (const ParticleSystem::Particle& p : ps->particles()) {
    const float age = p.normalizedAge();
    // With fadeFrom 0.7, a particle at age 0.85 is at half opacity and at 1 it is gone.
    const float fade = age <= from ? 1.f : std::max(0.f, 1.f - (age - from) / (1.f - from));
    const Vector3 at = ps->WorldPosition(p);
    Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade};
    // Only the size needs scaling, as the position is already in world space: size 10 at scale 2
    // gives a half size of 10.
    out.push_back({Vector2(at.x, at.y), 0.5f * p.size * toPixels, c});
  }
}

void UiParticles::Describe(Fields<UiParticles>& f) {
  f.Inherit(&Graphic::Describe)
      .Asset("sprite", &UiParticles::sprite, AssetKind::Sprite)
      .Add("fadeFrom", &UiParticles::fadeFrom);
}

}  // namespace hc
