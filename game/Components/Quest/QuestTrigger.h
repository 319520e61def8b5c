#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/ParticleSystem.h"
#include "game/Components/Quest/QuestTriggerType.h"

namespace hc {

class Collider;

// A trigger volume in the house that counts for quests: the cat reaching a place, or a ball in a
// goal or a hoop.
class QuestTrigger : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<QuestTrigger>& f);

  QuestTriggerType type = QuestTriggerType::UpTo2ndFloor;
  Ref<ParticleSystem> effect;  // played on a goal

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace hc
