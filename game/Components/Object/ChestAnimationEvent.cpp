/*
 * Passes an animation clip's call on to whatever is wired to OnOpenEvent.
 */
#include "game/Components/Object/ChestAnimationEvent.h"

#include "engine/data/Fields.h"

namespace hc {

void ChestAnimationEvent::Describe(Fields<ChestAnimationEvent>& f) {
  f.Add("OnOpenEvent", &ChestAnimationEvent::OnOpenEvent)
      .Method("OnOpen", &ChestAnimationEvent::OnOpen);
}

const AnimationEventTable<ChestAnimationEvent>& ChestAnimationEvent::AnimationEvents() {
  // Built once and shared by all instances; the string must match the event name in the clip.
  static const AnimationEventTable<ChestAnimationEvent> table{
      {"OnOpen", &ChestAnimationEvent::OnOpen}};
  return table;
}

}  // namespace hc
