#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Text.h"

namespace hc {

// A hint marker on the HUD: over its target while the target is on screen (with the distance
// from the cat), an arrow at the screen's margin pointing towards it otherwise.
class Prism : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Prism>& f);

  // Pixels the marker keeps from every screen edge.
  static constexpr float kMargin = 200.f;

  Ref<GameObject> nonVisiblePrism;
  Ref<Transform> nonVisiblePrismDirection;
  Ref<GameObject> visiblePrism;
  Ref<Text> visiblePrismDistanceText;
  Ref<Transform> followTransform;
  Vector2 targetPos{0.f};

  // Puts the marker where the main camera sees the target, kept inside the margins.
  void Follow();
  // The clamping and the choice of look for a target the camera projects to `screen` (pixels,
  // z the depth in front of the camera).
  void Place(const Vector3& screen);
  void SetVisibleMode(bool visible, const Vector3& screenPos);
};

}  // namespace hc
