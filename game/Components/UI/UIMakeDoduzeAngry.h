#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Image.h"

namespace hc {

// The ten-step anger meter of the quest of making Doduze angry.
class UIMakeDoduzeAngry : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<UIMakeDoduzeAngry>& f);
  Ref<Image> slider;  // its fill shows the meter
  int current = 0;
  // One unit of main-quest progress, once the meter is full and at every step past it; the quest
  // system listens here.
  Event<> OnMainQuestProgress;

  static constexpr int kSteps = 10;

  void ResetAngry();
  void UpdatePercent();
  void SetPercent(float percent);
};

}  // namespace hc
