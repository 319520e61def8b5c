/*
 * Adds up the time spent walking and the time spent looking while the cat can be controlled, and
 * switches its own object off when both totals reach their thresholds or the main-quest card
 * reports that it is completing.
 */
#include "game/Components/UI/TutorialOverlay.h"

#include "engine/data/Fields.h"
#include "game/Components/GameManager.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIMainQuest.h"

namespace hc {

// Showing the overlay again starts both totals from zero.
void TutorialOverlay::OnEnable() {
  walked_ = 0.f;
  looked_ = 0.f;
}

void TutorialOverlay::Update() {
  const QuestManager* quests = QuestManager::InstanceIfExists();
  const UIMainQuest* card = quests ? quests->mainQuest.Get() : nullptr;
  // Tested before the control check, so the overlay also leaves while the cat cannot be
  // controlled.
  if (card && card->completing()) {
    gameObject()->SetActive(false);
    return;
  }
  const GameManager* game = GameManager::InstanceIfExists();
  const Player* cat = game ? game->player.Get() : nullptr;
  if (!cat || !cat->CanControl()) return;
  if (cat->isWalking) walked_ += Time::deltaTime;
  if (const MouseLookCam* look = cat->mouseLookCam.Get(); look && look->isLooking)
    looked_ += Time::deltaTime;
  // The totals need not be continuous: two walks of 0.25 s make the default 0.5 s.
  if (walked_ >= walkSeconds && looked_ >= lookSeconds) gameObject()->SetActive(false);
}

void TutorialOverlay::Describe(Fields<TutorialOverlay>& f) {
  // A threshold of 0 is met from the start, so the other one alone decides.
  f.Add("walkSeconds", &TutorialOverlay::walkSeconds)
      .Min(0)
      .Add("lookSeconds", &TutorialOverlay::lookSeconds)
      .Min(0);
}

}  // namespace hc
