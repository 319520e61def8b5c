#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

namespace hc::scenes {

// Walks its navigation agent from one point to the next and round again, resting a moment at
// each: in the sandbox, from the floor up the stairs onto the platform and back.
class SandboxWalker final : public MonoBehaviour {
 public:
  std::vector<Vector3> points;
  float restSeconds = 1.f;
  // Closer than this to a point counts as there.
  float arriveDistance = 0.25f;

  int target() const { return target_; }
  int arrivals() const { return arrivals_; }

  void Start() override;
  void Update() override;

 private:
  void GoTo(int index);

  int target_ = 0;
  int arrivals_ = 0;
  float restLeft_ = 0;
};

}  // namespace hc::scenes
