#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class ParticleSystem;

// The effect hooks of a special weapon held in view: the model's animation clip calls PlayEffect
// and PlayEffect1 at its event frames.
class Gun : public MonoBehaviour, public AnimationEventTableReceiver<Gun> {
 public:
  Ref<ParticleSystem> effect, effect1;

  static void Describe(Fields<Gun>& f);
  static const AnimationEventTable<Gun>& AnimationEvents();

  void PlayEffect();
  void PlayEffect1();
};

}  // namespace hc
