/*
 * Registers two methods by name, both as callable methods and as animation events; each plays its
 * own particle effect, or does nothing when that is unset.
 */
#include "game/Components/Object/Gun.h"

#include "engine/data/Fields.h"
#include "engine/render/ParticleSystem.h"

namespace hc {

void Gun::Describe(Fields<Gun>& f) {
  f.Add("effect", &Gun::effect)
      .Add("effect1", &Gun::effect1)
      .Method("PlayEffect", &Gun::PlayEffect)
      .Method("PlayEffect1", &Gun::PlayEffect1);
}

const AnimationEventTable<Gun>& Gun::AnimationEvents() {
  // One table serves all guns, since it holds member pointers, not objects.
  static const AnimationEventTable<Gun> table{{"PlayEffect", &Gun::PlayEffect},
                                              {"PlayEffect1", &Gun::PlayEffect1}};
  return table;
}

void Gun::PlayEffect() {
  if (ParticleSystem* fx = effect.Get()) fx->Play();
}

void Gun::PlayEffect1() {
  if (ParticleSystem* fx = effect1.Get()) fx->Play();
}

}  // namespace hc
