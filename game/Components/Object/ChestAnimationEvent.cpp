#include "game/Components/Object/ChestAnimationEvent.h"

#include "engine/data/Fields.h"

namespace hc {

void ChestAnimationEvent::Describe(Fields<ChestAnimationEvent>& f) {
  f.Add("OnOpenEvent", &ChestAnimationEvent::OnOpenEvent)
      .Method("OnOpen", &ChestAnimationEvent::OnOpen);
}

bool ChestAnimationEvent::ReceiveAnimationEvent(const AnimationEvent& event) {
  static const AnimationEventTable<ChestAnimationEvent> table{
      {"OnOpen", &ChestAnimationEvent::OnOpen}};
  return table.Dispatch(*this, event);
}

}  // namespace hc
