#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/Material.h"

namespace hc {

// A straight flight of stairs rising along the object's forward (+z) from its origin, which is
// the foot of the first riser on the lower floor. Each step is a solid block from the floor to
// its tread; over the nosings lies one smooth slope that the walkers use (the navigation mesh and
// the cat's capsule), so the climb is even whatever a single riser measures.
//
// The parts are made on Awake under a child named "Built" (kept when cloned).
class Stairs final : public MonoBehaviour {
 public:
  int steps = 16;
  float rise = 0.175f;  // metres per step
  float run = 0.25f;    // tread depth, metres
  float width = 1.f;
  MaterialPtr material;
  MaterialPtr sideMaterial;  // the stringers along both sides; none when empty

  float totalRise() const { return static_cast<float>(steps) * rise; }
  float totalRun() const { return static_cast<float>(steps) * run; }

  static void Describe(Fields<Stairs>& f);

  void Awake() override;
  // False, with an error line, when the numbers make no flight (the stairs are then left out).
  bool Build();
};

}  // namespace hc
