#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The relay on Doduze's model: her clips call these at their event frames, and the scene wires
// what they reach (the cat's fall for the blow).
class DoduzeAnimationEvent : public MonoBehaviour,
                             public AnimationEventTableReceiver<DoduzeAnimationEvent> {
 public:
  static void Describe(Fields<DoduzeAnimationEvent>& f);

  Event<> OnSuccessAction;  // the end of a finished chore
  Event<> OnDealDmg;        // the blow of her attack lands

  void WorkActionStart() {}
  void WorkActionStop() { OnSuccessAction.Invoke(); }
  void DealDmg() { OnDealDmg.Invoke(); }
  // She points the remote at the living-room TV.
  void InteractTivi();

  // The names its clips call.
  static const AnimationEventTable<DoduzeAnimationEvent>& AnimationEvents();
};

}  // namespace hc
