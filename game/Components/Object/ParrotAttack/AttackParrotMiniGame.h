#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Image;
class MiniGame;
class ParrotMiniGame;
class PlayableDirector;

// The referee of the attack-parrot duel: the cat's 5 and the parrot's 10 health points, their
// bars, the end cut scene of whoever lost, and what follows it (the win saved as mini game 0, or
// the duel opened again after a loss).
class AttackParrotMiniGame : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<AttackParrotMiniGame>& f);

  static constexpr int defaultPlayerHP = 5;
  static constexpr int defaultParrotHP = 10;
  static constexpr int kMiniGameId = 0;  // the duel's entry in the quest system's mini games

  int playerHP = defaultPlayerHP;
  int parrotHP = defaultParrotHP;
  Ref<Image> playerSlider;  // fill = playerHP / 5
  Ref<Image> parrotSlider;  // fill = parrotHP / 10
  Ref<MiniGame> thisMiniGame;
  Ref<GameObject> canvasStart;
  Ref<GameObject> canvasIngame;
  Ref<GameObject> cutScenePlayerWin;
  Ref<PlayableDirector> cutScenePlayerWinPD;
  Ref<GameObject> cutSceneParrotWin;
  Ref<PlayableDirector> cutSceneParrotWinPD;
  bool isWin = false;
  Ref<ParrotMiniGame> parrotMiniGame;

  void ResetHP();
  void OnHitPlayer();
  void OnHitParrot();
  // Either end cut scene has finished (its timeline's end signal).
  void OnEndCutScene();
  // The start screen's play control.
  void OnPlayButtonClick();

  // Whether a side has lost and its cut scene is on (hits no longer count).
  bool decided() const { return decided_; }

 private:
  void SetFill(const Ref<Image>& bar, int hp, int full);
  // The loser's cut scene under the cut-scene camera.
  void PlayEndCutScene(const Ref<GameObject>& scene, const Ref<PlayableDirector>& director);

  bool decided_ = false;
};

}  // namespace hc
