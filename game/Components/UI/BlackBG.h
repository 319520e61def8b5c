#pragma once

#include <functional>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The full-screen black fade between cut scenes and play. The fade's clip calls OnStopBlack at
// its end.
class BlackBG : public MonoBehaviour, public AnimationEventTableReceiver<BlackBG> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<BlackBG>& f);
  Ref<Animator> animator;
  std::function<void()> OnStopBlackAction;

  void PlayBlackBG();
  void OnStopBlack();

  // The names its clips call.
  static const AnimationEventTable<BlackBG>& AnimationEvents();
};

}  // namespace hc
