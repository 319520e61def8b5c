#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Quest/MiniGameCanvasTimer.h"
#include "game/Components/Quest/MiniGameObject.h"
#include "game/Components/Quest/MiniGameType.h"
#include "game/Components/Quest/QuestType.h"

namespace hc {

// A mini game inside the house: it starts and stops its participants, passes them the frame,
// counts the units of progress they report, counts down on game time, decides how the game ends
// and reports the result to the side quests, the saved progress and the cut scenes.
class MiniGame : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MiniGame>& f);

  // What PlayWithTimeLimit() starts each type with.
  struct Preset {
    const char* title;
    int timeLimit;  // seconds
    int target;     // -1: no target, the game ends by time
  };
  static constexpr Preset kMousePreset{"Hunter", 60, 3};
  static constexpr Preset kMoleLoverPreset{"MoleLover", 45, -1};
  static constexpr Preset kZudeRuzevPreset{"ZudeRuzev", 180, 5};
  static constexpr const char* kScoreFormat = "{0}/{1}";
  // The cut scenes that close the Zude Ruzev night: thefts complete, or the night survived.
  static constexpr int kNightLostCutScene = 10, kNightSurvivedCutScene = 11;

  MiniGameType type = MiniGameType::AttackParrot;
  Ref<MiniGameCanvasTimer> timer;
  Ref<GameObject> canvasStart;
  Ref<GameObject> canvasComplete;  // the mouse hunt's success screen
  // The view the main camera takes from the start of play to the stop (may be absent).
  Ref<GameObject> gameView;
  std::vector<Ref<MiniGameObject>> listMiniGameObject;
  Event<> OnStopCallback;

  // State.
  int targetCount = -1;
  int currentCount = 0;
  int remainingTime = 0;
  bool isPlaying = false;
  Coroutine corCountDown;

  // The mini game of the scene that is playing, or null.
  static MiniGame* Playing();

  // Starts the participants without a countdown (the attack-parrot duel).
  void Play();
  // Starts with the preset of the type; does nothing for the attack parrot.
  void PlayWithTimeLimit();
  void PlayWithTimeLimit(const std::string& title, int timeLimit, int target);
  // The participants' progress callback.
  void OnUpdateMiniGame();
  void CheckMission(QuestType questType);
  // Ends the game without judging it.
  void Stop();
  // Ends the game because the target was reached.
  void Complete();
  Routine IECountdown(int timeLimit);

  // The start screen's controls: play with the preset, or back to the house.
  void OnPlayButtonClick();
  void OnBackButtonClick();
  // The success screen's control.
  void OnContinueButtonClick();

 protected:
  void Update() override;

 private:
  // Starts the participants; false when another mini game is playing or this one already is.
  bool Begin();
  void TimeOut();
  void SetTimerActive(bool active);
  void SetParticipantsActive(bool active);
};

}  // namespace hc
