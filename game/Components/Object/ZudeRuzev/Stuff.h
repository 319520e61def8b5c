#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Collider;
class Rigidbody;

// A belonging of the family that the burglars carry out one at a time. Carried, its body is
// kinematic and its collider off; dropped, it falls where it is.
class Stuff : public MonoBehaviour {
 public:
  static void Describe(Fields<Stuff>& f);

  Ref<Collider> collider;  // found on the object at first use
  Ref<Rigidbody> rigidBody;
  Ref<Transform> defaultParent;  // the parent it has when the scene starts
  bool IsStealed = false;        // it reached the door: gone for the rest of the night
  bool IsTargeted = false;       // a thief was sent for it and keeps it reserved

  void Awake() override;
  // Gravity on and the collider on when `active`; kinematic otherwise.
  void SetActiveGravity(bool active);

 private:
  void FindBody();
};

}  // namespace hc
