#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace hc {

// The broken version of a breakable object, on its first child: when built it cuts the object's
// model (every MeshRenderer of the object outside this container) into convex pieces, each a
// child with its look, a box collider and a kinematic body. The container stays hidden until the
// object breaks; the break then frees the bodies and pushes the pieces apart.
class BreakPieces : public MonoBehaviour {
 public:
  static constexpr int kMinPieces = 6;
  static constexpr int kMaxPieces = 12;

  int pieceCount = 8;      // 6 to 12
  int seed = 1;            // the same seed cuts the same pieces
  float pieceMass = 0.1f;  // kilograms each

  template <typename F>
  static void Describe(F& f) {
    f.Add("pieceCount", &BreakPieces::pieceCount)
        .Add("seed", &BreakPieces::seed)
        .Add("pieceMass", &BreakPieces::pieceMass);
  }

  // Makes the pieces once; a container that has children already (a clone of a built one) keeps
  // them. The object owning this container must exist whole by then.
  void Build();
  // When the container is shown before its object has built it.
  void Awake() override { Build(); }

  int pieces() const;
};

}  // namespace hc
