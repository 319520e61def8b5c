#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The relay on the chest's model: the opening clip calls OnOpen when the lid is open, and the
// scene wires what that reaches (the chest's own OnOpen).
class ChestAnimationEvent : public MonoBehaviour,
                            public AnimationEventTableReceiver<ChestAnimationEvent> {
 public:
  static void Describe(Fields<ChestAnimationEvent>& f);

  Event<> OnOpenEvent;

  void OnOpen() { OnOpenEvent.Invoke(); }

  // The names its clips call.
  static const AnimationEventTable<ChestAnimationEvent>& AnimationEvents();
};

}  // namespace hc
