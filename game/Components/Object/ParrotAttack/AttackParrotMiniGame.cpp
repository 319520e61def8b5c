/*
 * Turns hit calls into a duel with an ending: each hit takes a point from one side and redraws its
 * bar, and the first total to reach zero decides the round. Control runs from OnPlayButtonClick
 * through OnHitPlayer and OnHitParrot to PlayEndCutScene, and then to OnEndCutScene once the
 * timeline is over. `decided_` holds these steps in order: it is set when a side loses, makes
 * later hits return early, and is cleared by the end step or the next play. `isWin` carries the
 * result to OnEndCutScene.
 */
#include "game/Components/Object/ParrotAttack/AttackParrotMiniGame.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Check.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Core/SoundManager.h"
#include "game/Utils/Prefs.h"

namespace hc {

namespace {
// An unset reference is skipped, so a scene may leave out a canvas or a cut scene.
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

void AttackParrotMiniGame::Describe(Fields<AttackParrotMiniGame>& f) {
  f.Add("playerSlider", &AttackParrotMiniGame::playerSlider)
      .Add("parrotSlider", &AttackParrotMiniGame::parrotSlider)
      .Add("thisMiniGame", &AttackParrotMiniGame::thisMiniGame)
      .Add("canvasStart", &AttackParrotMiniGame::canvasStart)
      .Add("canvasIngame", &AttackParrotMiniGame::canvasIngame)
      .Add("cutScenePlayerWin", &AttackParrotMiniGame::cutScenePlayerWin)
      .Add("cutScenePlayerWinPD", &AttackParrotMiniGame::cutScenePlayerWinPD)
      .Add("cutSceneParrotWin", &AttackParrotMiniGame::cutSceneParrotWin)
      .Add("cutSceneParrotWinPD", &AttackParrotMiniGame::cutSceneParrotWinPD)
      .Add("parrotMiniGame", &AttackParrotMiniGame::parrotMiniGame)
      .Method("ResetHP", &AttackParrotMiniGame::ResetHP)
      .Method("OnHitPlayer", &AttackParrotMiniGame::OnHitPlayer)
      .Method("OnHitParrot", &AttackParrotMiniGame::OnHitParrot)
      .Method("OnEndCutScene", &AttackParrotMiniGame::OnEndCutScene)
      .Method("OnPlayButtonClick", &AttackParrotMiniGame::OnPlayButtonClick);
}

void AttackParrotMiniGame::SetFill(const Ref<Image>& bar, int hp, int full) {
  // The cast comes before the division, which would otherwise be done in whole numbers: 3 of 5
  // points gives 0.6, not 0.
  if (Image* image = bar.Get()) image->fillAmount = static_cast<float>(hp) / full;
}

void AttackParrotMiniGame::ResetHP() {
  playerHP = defaultPlayerHP;
  SetFill(playerSlider, playerHP, defaultPlayerHP);
  parrotHP = defaultParrotHP;
  SetFill(parrotSlider, parrotHP, defaultParrotHP);
}

void AttackParrotMiniGame::OnPlayButtonClick() {
  MiniGame* game = thisMiniGame.Get();
  HC_CHECK(game, "the duel '", gameObject()->name, "' has no mini game to play");
  if (SoundManager* sound = SoundManager::Instance()) sound->Click();
  decided_ = false;
  Show(canvasStart, false);
  Show(canvasIngame, true);
  game->Play();
}

void AttackParrotMiniGame::OnHitPlayer() {
  // A feather that lands after the duel was decided counts for nobody.
  if (decided_) return;
  playerHP -= 1;
  SetFill(playerSlider, playerHP, defaultPlayerHP);
  if (playerHP > 0) return;
  // The result must be stored before PlayEndCutScene, which calls OnEndCutScene at once when there
  // is no timeline, and that reads `isWin`.
  isWin = false;
  PlayEndCutScene(cutSceneParrotWin, cutSceneParrotWinPD);
}

void AttackParrotMiniGame::OnHitParrot() {
  if (decided_) return;
  parrotHP -= 1;
  SetFill(parrotSlider, parrotHP, defaultParrotHP);
  if (parrotHP > 0) return;
  if (ParrotMiniGame* parrot = parrotMiniGame.Get()) parrot->gameObject()->SetActive(false);
  isWin = true;
  PlayEndCutScene(cutScenePlayerWin, cutScenePlayerWinPD);
}

void AttackParrotMiniGame::PlayEndCutScene(const Ref<GameObject>& scene,
                                           const Ref<PlayableDirector>& director) {
  // Set first because OnEndCutScene returns early on an undecided duel, even when it is called
  // directly from below.
  decided_ = true;
  if (MiniGame* game = thisMiniGame.Get()) game->Stop();
  if (GameManager* gm = GameManager::InstanceIfExists()) gm->SetCamCutScene(true);
  Show(scene, true);
  if (PlayableDirector* d = director.Get()) {
    // The duel can be lost more than once, so the timeline is rewound before each showing.
    d->SetTime(0.0);
    d->Play();
  } else {
    // Without its timeline the duel still ends.
    Log::Error("AttackParrotMiniGame '", gameObject()->name, "': no end cut scene to play");
    OnEndCutScene();
  }
}

void AttackParrotMiniGame::OnEndCutScene() {
  // Only a decided duel has a cut scene to end; a second end signal finds it closed.
  if (!decided_) return;
  decided_ = false;
  if (MiniGame* game = thisMiniGame.Get()) game->Stop();
  QuestManager* quests = QuestManager::InstanceIfExists();
  if (quests) quests->OnEndMiniGame();
  // A win is saved and ends here. Only a loss goes on to bring back the start screen, refill both
  // totals and ask for a replay.
  if (isWin) {
    Prefs::SET_COMPLETE_MINIGAME(kMiniGameId);
    return;
  }
  Show(canvasStart, true);
  Show(canvasIngame, false);
  Show(cutScenePlayerWin, false);
  Show(cutSceneParrotWin, false);
  ResetHP();
  if (quests) quests->ReplayMiniGameAfter1s();
}

}  // namespace hc
