#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// One of Doduze's work stations: where she walks to, where and how she stands for the chore, the
// station's object, and the chore itself (the animator's "WorkIndex" and how long it lasts).
struct InteractPos {
  static void Describe(Fields<InteractPos>& f);

  Ref<Transform> transform;      // where she walks to
  Ref<Transform> animTransform;  // where she is placed to do the chore
  Vector3 animRotation{0};       // Euler degrees she takes for the chore
  Ref<GameObject> interactObject;
  float workIndex = 0.f;
  float workSeconds = 3.f;  // game time the chore lasts before she finishes it
};

}  // namespace hc
