#include "game/Components/Object/ZudeRuzev/ThiefAnimationEvent.h"

#include "engine/data/Fields.h"

namespace hc {

void ThiefAnimationEvent::Describe(Fields<ThiefAnimationEvent>& f) {
  f.Add("OnDealDmg", &ThiefAnimationEvent::OnDealDmg)
      .Method("DealDmg", &ThiefAnimationEvent::DealDmg);
}

bool ThiefAnimationEvent::ReceiveAnimationEvent(const AnimationEvent& event) {
  static const AnimationEventTable<ThiefAnimationEvent> table{
      {"DealDmg", &ThiefAnimationEvent::DealDmg}};
  return table.Dispatch(*this, event);
}

}  // namespace hc
