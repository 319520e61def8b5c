/*
 * Counts steps, shows the count as the fill of an image, and signals main-quest progress from the
 * tenth step on.
 */
#include "game/Components/UI/UIMakeDoduzeAngry.h"

#include "engine/data/Fields.h"

namespace hc {

void UIMakeDoduzeAngry::ResetAngry() {
  current = 0;
  SetPercent(0.f);
}

// The count is not capped. Step 3 sets the fill to 0.3; step 10 sets 1.0 and fires the event; step
// 11 passes 1.1 and fires it again, until ResetAngry.
void UIMakeDoduzeAngry::UpdatePercent() {
  ++current;
  SetPercent(static_cast<float>(current) / static_cast<float>(kSteps));
  if (current > kSteps - 1) OnMainQuestProgress.Invoke();
}

void UIMakeDoduzeAngry::SetPercent(float percent) {
  if (Image* image = slider.Get()) image->fillAmount = percent;
}

void UIMakeDoduzeAngry::Describe(Fields<UIMakeDoduzeAngry>& f) {
  f.Add("slider", &UIMakeDoduzeAngry::slider)
      .Add("current", &UIMakeDoduzeAngry::current)
      .Add("OnMainQuestProgress", &UIMakeDoduzeAngry::OnMainQuestProgress)
      .Method("ResetAngry", &UIMakeDoduzeAngry::ResetAngry)
      .Method("UpdatePercent", &UIMakeDoduzeAngry::UpdatePercent)
      .Method("SetPercent", &UIMakeDoduzeAngry::SetPercent);
}

}  // namespace hc
