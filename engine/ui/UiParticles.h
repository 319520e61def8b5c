#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Graphic.h"

namespace hc {

class ParticleSystem;

// A particle effect drawn in the canvas (the burst where flying fish land): it draws the
// ParticleSystem on its own object, in the canvas's order among the other graphics, instead of the
// 3D pass. The effect simulates in its object's space, so under a screen-space canvas its speeds,
// sizes and radius are canvas units; a Sphere shape bursts outwards in the screen plane (the depth
// it also spreads in is not seen).
class UiParticles final : public Graphic {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<UiParticles>& f);
  // A name from the sprite library drawn for each particle; empty draws solid squares.
  std::string sprite = "circle";
  // Particles fade out over the last part of their life, from this fraction of it.
  float fadeFrom = 0.7f;

  // One particle as the renderer draws it, in screen pixels.
  struct Quad {
    Vector2 center;
    float halfSize = 0.f;
    Color color;
  };

  UiParticles() { raycastTarget = false; }
  UiParticles(const UiParticles&) = default;

  // The effect this graphic draws (on the same object), or null.
  ParticleSystem* particleSystem() const;
  // The live particles, with the graphic's colour and the fade multiplied in.
  void CollectQuads(std::vector<Quad>& out) const;

  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override { return 0; }
  float preferredHeight() const override { return 0; }

 protected:
  // The effect is added when the object has none, and handed to this graphic to draw.
  void Awake() override;
  void OnEnable() override;
};

}  // namespace hc
