#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class BoxCollider;

// The aquarium: each fish swims to a random point inside the tank's box, turned towards it, rests
// for up to 5 s and swims on, for as long as the scene runs.
class FishTank : public MonoBehaviour {
 public:
  static constexpr float kFaceMargin = 0.1f;  // metres a target keeps from the box's faces
  static constexpr float kMaxRest = 5.f;      // game seconds a fish may rest at a point

  Ref<BoxCollider> boxCollider;  // the tank's volume; the one on this object when left unset
  std::vector<Ref<Transform>> listFish;
  float fishSpeed = 0.2f;  // metres a second

  static void Describe(Fields<FishTank>& f);

  void Start() override;
  // One leg of a fish's swim: a new point, a turn towards it, the swim there, then the rest.
  void AutoMove(Transform* tf);
  Routine IEWait(Transform* tf);
  // A uniform point of the tank's box shrunk by the margin on every face, in world space (the
  // tank's centre when the box is unknown).
  Vector3 RandomPoint();

 private:
  BoxCollider* Box();
};

}  // namespace hc
