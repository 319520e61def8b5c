/*
 * Turns physics trigger entries into quest progress. An entry by the cat is checked against the
 * quest ids saved in Prefs, while a ball's entry is matched by quest type across the side slots.
 * Both paths report to QuestManager, and without one an entry does nothing.
 */
#include "game/Components/Quest/QuestTrigger.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Utils/Prefs.h"

namespace hc {
namespace {

constexpr int kUpstairsSideQuest = 0;  // side quest 0, only ever in slot 0
constexpr int kFridgeMainQuest = 6;    // the main position of climbing onto the fridge

// False when there is no manager or player, so the entry is then tried as a ball.
bool IsCat(const Collider& other) {
  GameManager* gm = GameManager::InstanceIfExists();
  Player* cat = gm ? gm->player.Get() : nullptr;
  return cat && other.transform()->IsChildOf(cat->transform());
}

}  // namespace

void QuestTrigger::OnTriggerEnter(Collider* other) {
  if (!other) return;
  QuestManager* quests = QuestManager::InstanceIfExists();
  if (!quests) return;
  if (IsCat(*other)) {
    // The saved id alone is not enough: slot 0 must also exist in the list before it is reported.
    if (type == QuestTriggerType::UpTo2ndFloor && !quests->listCurrentSideQuestData.empty() &&
        Prefs::CURRENT_SIDE_QUEST(0) == kUpstairsSideQuest)
      quests->UpdateSideQuestProcess(0);
    else if (type == QuestTriggerType::ClimbTopFridge &&
             Prefs::CURRENT_MAIN_QUEST() == kFridgeMainQuest)
      quests->UpdateMainQuestProcess();
    return;
  }
  const auto* ball = other->GetComponentInParent<LoadableObject>();
  if (!ball) return;
  QuestType counted;
  if (type == QuestTriggerType::Basketball && ball->ballType == BallType::Basketball)
    counted = QuestType::Basketball;
  else if (type == QuestTriggerType::Football && ball->ballType == BallType::Football)
    counted = QuestType::Football;
  else
    return;
  if (ParticleSystem* fx = effect.Get()) fx->Play();
  // Each matching slot gets one unit, so two football slots both advance on one goal.
  quests->ReportSideQuests([counted](const QuestData& q) { return q.questType == counted; });
}

void QuestTrigger::Describe(Fields<QuestTrigger>& f) {
  f.Add("type", &QuestTrigger::type).Add("effect", &QuestTrigger::effect);
}

}  // namespace hc
