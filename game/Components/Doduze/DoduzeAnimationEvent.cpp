/*
 * Ties event names to member functions, so that an animation can call them at a chosen moment, and
 * publishes the same four methods and two event fields to the scene data. InteractTivi, the
 * handler defined here, passes the call on to the GameManager.
 */
#include "game/Components/Doduze/DoduzeAnimationEvent.h"

#include "engine/data/Fields.h"
#include "game/Components/GameManager.h"

namespace hc {

void DoduzeAnimationEvent::Describe(Fields<DoduzeAnimationEvent>& f) {
  f.Add("OnSuccessAction", &DoduzeAnimationEvent::OnSuccessAction)
      .Add("OnDealDmg", &DoduzeAnimationEvent::OnDealDmg)
      .Method("WorkActionStart", &DoduzeAnimationEvent::WorkActionStart)
      .Method("WorkActionStop", &DoduzeAnimationEvent::WorkActionStop)
      .Method("DealDmg", &DoduzeAnimationEvent::DealDmg)
      .Method("InteractTivi", &DoduzeAnimationEvent::InteractTivi);
}

void DoduzeAnimationEvent::InteractTivi() {
  if (GameManager* game = GameManager::InstanceIfExists())
    game->PlayTivi();
  else
    Log::Warning("DoduzeAnimationEvent on '", gameObject()->name,
                 "': there is no GameManager to turn the TV on");
}

const AnimationEventTable<DoduzeAnimationEvent>& DoduzeAnimationEvent::AnimationEvents() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Its entries are member pointers bound to no object, and one table serves every
  // instance.
  static const AnimationEventTable<DoduzeAnimationEvent> table{
      {"WorkActionStart", &DoduzeAnimationEvent::WorkActionStart},
      {"WorkActionStop", &DoduzeAnimationEvent::WorkActionStop},
      {"DealDmg", &DoduzeAnimationEvent::DealDmg},
      {"InteractTivi", &DoduzeAnimationEvent::InteractTivi}};
  return table;
}

}  // namespace hc
