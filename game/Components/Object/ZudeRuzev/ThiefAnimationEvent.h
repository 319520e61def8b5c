#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The relay on a thief's model: the blow of its attack clip reaches what the scene wires (the
// cat's fall).
class ThiefAnimationEvent : public MonoBehaviour, public AnimationEventReceiver {
 public:
  static void Describe(Fields<ThiefAnimationEvent>& f);

  Event<> OnDealDmg;

  void DealDmg() { OnDealDmg.Invoke(); }

  bool ReceiveAnimationEvent(const AnimationEvent& event) override;
};

}  // namespace hc
