#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The broken version of a breakable object, on its first child: when built it cuts the object's
// model (every MeshRenderer of the object outside this container) into convex pieces, each a
// child with its look, a box collider and a kinematic body. The container stays hidden until the
// object breaks; the break then frees the bodies and pushes the pieces apart.
class BreakPieces : public MonoBehaviour {
 public:
  static constexpr int kMinPieces = 6;
  static constexpr int kMaxPieces = 12;

  int pieceCount = 8;  // 6 to 12
  int seed = 1;        // the same seed cuts the same pieces
  // Kilograms each: the break pushes each piece with 2 N·s, which sends a 1 kg piece off at about
  // 2 m/s, a scatter across the floor (a light piece would shoot to the ceiling).
  float pieceMass = 1.f;

  static void Describe(Fields<BreakPieces>& f);

  // Makes the pieces once; a container that has children already (a clone of a built one) keeps
  // them. The object owning this container must exist whole by then.
  void Build();
  // When the container is shown before its object has built it.
  void Awake() override { Build(); }

  int pieces() const;
};

}  // namespace hc
