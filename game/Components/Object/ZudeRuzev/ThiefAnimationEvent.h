#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The relay on a thief's model: the blow of its attack clip reaches what the scene wires (the
// cat's fall).
class ThiefAnimationEvent : public MonoBehaviour,
                            public AnimationEventTableReceiver<ThiefAnimationEvent> {
 public:
  static void Describe(Fields<ThiefAnimationEvent>& f);
  static const AnimationEventTable<ThiefAnimationEvent>& AnimationEvents();

  Event<> OnDealDmg;

  void DealDmg() { OnDealDmg.Invoke(); }
};

}  // namespace hc
