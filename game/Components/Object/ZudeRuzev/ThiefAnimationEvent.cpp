/*
 * Offers the OnDealDmg event and the DealDmg method to the scene data, and ties the clip event
 * named "DealDmg" to the method that invokes OnDealDmg.
 */
#include "game/Components/Object/ZudeRuzev/ThiefAnimationEvent.h"

#include "engine/data/Fields.h"

namespace hc {

void ThiefAnimationEvent::Describe(Fields<ThiefAnimationEvent>& f) {
  f.Add("OnDealDmg", &ThiefAnimationEvent::OnDealDmg)
      .Method("DealDmg", &ThiefAnimationEvent::DealDmg);
}

const AnimationEventTable<ThiefAnimationEvent>& ThiefAnimationEvent::AnimationEvents() {
  static const AnimationEventTable<ThiefAnimationEvent> table{
      {"DealDmg", &ThiefAnimationEvent::DealDmg}};
  return table;
}

}  // namespace hc
