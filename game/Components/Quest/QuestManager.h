#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Quest/CutScene.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestData.h"
#include "game/Components/UI/BlackBG.h"
#include "game/Components/UI/UIMainQuest.h"
#include "game/Components/UI/UIMakeDoduzeAngry.h"
#include "game/Components/UI/UISideQuest.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// The gameplay scene's quests: the main chain on the card, three side-quest slots, their texts,
// the cut scenes that mark main quests, and how a visit starts. Gameplay code decides what an
// event means and reports one unit through UpdateMainQuestProcess or UpdateSideQuestProcess.
class QuestManager : public GameSingleton<QuestManager> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<QuestManager>& f);

  static constexpr int kSideQuestSlots = 3;
  static constexpr int kSideQuestIds = 12;  // side quests 0 to 11 are drawn
  static constexpr int kRewardEvery = 3;    // side-quest completions before the fish reward
  static constexpr int kSideQuestRewardFish = 2;
  static constexpr float kNewSideQuestDelay = 3.f;  // game seconds before a slot is refilled
  static constexpr int kRateEvery = 3;              // main positions that offer the rate popup
  // Main positions whose completion plays a cut scene, and the cut scenes.
  static constexpr int kDoduzeQuest = 1, kDoduzeCutScene = 1;
  static constexpr int kOpeningCutScene = 0;
  static constexpr int kZudeRuzevCutScene = 9;  // the burglars arrive; the night starts after it
  // The main position that opens the attack-parrot duel until it is won.
  static constexpr int kParrotQuest = 15;
  static constexpr float kReplayDelay = 2.f;   // game seconds before a lost mini game replays
  static constexpr float kNewModeDelay = 2.f;  // game seconds before the night is offered
  static constexpr const char* kSleepContentKey = "Quest_Content_Sleep";
  static constexpr const char* kMainContentKey = "Quest_Content_";
  static constexpr const char* kSideContentKey = "SideQuest_Content_";
  static constexpr const char* kThrowThingKey = "Throw things at thieves to stop them!";
  static constexpr const char* kRewardProcessFormat = "{0}/3";

  // Design data.
  std::vector<QuestData> mainQuestData;
  std::vector<QuestData> sideQuestData;

  // State.
  QuestData currentQuestData;
  std::vector<QuestData> listCurrentSideQuestData;  // slots 0, 1, 2
  std::vector<std::string> mainQuestContentData, sideQuestContentData;
  std::string throwThingString;
  bool started = false;
  bool inited = false;
  int cutSceneID = 0;
  int miniGameId = 0;
  bool isPlayingMiniGame = false;  // a mini game is on screen
  // What runs once when the current cut scene ends; AddEndCutSceneAction chains more.
  std::function<void()> OnEndCutSceneAction;
  // What runs once when the current mini game hands the screen back.
  std::function<void()> OnEndMiniGameAction;

  // Scene references.
  Ref<UIMainQuest> mainQuest;
  Ref<UIMakeDoduzeAngry> uiMakeDoduzeAngry;
  Ref<RectTransform> questParent;
  Ref<Transform> uiSideQuestParent;
  Ref<UISideQuest> uiSideQuestTemplate;         // an inactive line the three lines are copied from
  std::vector<Ref<UISideQuest>> listSideQuest;  // made when the lines are built
  Ref<Text> sideQuestProcessText;
  std::vector<Ref<LoadableObject>> activeWhenReachMissionObject;
  std::vector<Ref<CutScene>> listCutScene;
  // The scene's mini games at the index of their MiniGameType; a slot may be empty.
  std::vector<Ref<MiniGame>> listMiniGame;
  Ref<BlackBG> black;
  Ref<Button> skipButton;

  // Quest progress.
  void UpdateMainQuestProcess();
  void UpdateSideQuestProcess(int sideQuestIndex);
  void GetMainQuest();
  void InitSideQuest(std::function<void()> onComplete);
  Routine IEInitSideQuest(std::function<void()> onComplete);
  void GetSideQuest(int id);
  void GetSideQuestAfter3Sec(int id);
  Routine IEGetSideQuest(int id);
  // A uniform draw among the `endRange` numbers from `startRange` that are not in `exclude`
  // (members of `exclude` outside the range take no candidate away). Returns startRange when
  // every candidate is excluded.
  static int GiveMeANumber(const std::set<int>& exclude, int startRange, int endRange);
  void UpdateSideQuestRewardProcess();
  void SetSideQuestRewardProcessText(int value);
  void OnSkipButtonClick();
  // Saves the current main quest as completed (next position, progress 0, its XP) and plays the
  // card's completion; reports are ignored until the card takes up the next quest.
  void CompleteMainCard();
  // Whether a report now would count: false between a main quest's completion and the card
  // taking up the next one.
  bool acceptsMainReports() const { return !completing_; }

  // The flow around the quests.
  void StartQuest();
  void PlayCutScene(int id);
  Routine IEPlayCutScene(int id, std::function<void()> callback);
  void OnEndCutScene();
  void AddEndCutSceneAction(std::function<void()> action);
  // Takes the screen for mini game `id` under the cut-scene camera; its start screen begins it.
  void PlayMiniGame(int id);
  // Hands the screen back after the current mini game.
  void OnEndMiniGame();
  // Plays the current mini game again after 2 s of game time.
  void ReplayMiniGameAfter1s();
  Routine IEReplay();
  // Starts the Zude Ruzev night in this scene: Doduze hidden, cut scene 9, then the countdown.
  void PlayZudeRuzevMode();
  // Offers the night inside the main house after 2 s of game time (the scene calls it when a
  // main-quest card has gone).
  void ShowPopupNewMode();
  Routine IEWaitShowPopupNewMode();
  // Whether the offer opens now: the night never won, the main position above 1, and not the
  // attack-parrot duel's position while the duel is still to be won. Never during a night.
  bool OffersNewMode() const;

  // The side quests of the slots that count `type` (the reporters' common walk).
  template <typename Match>
  void ReportSideQuests(Match&& match) {
    for (int i = 0; i < static_cast<int>(listCurrentSideQuestData.size()); ++i)
      if (match(listCurrentSideQuestData[i])) UpdateSideQuestProcess(i);
  }
  // Reports an event to the main quest when it matches, then to every side slot that matches.
  template <typename Match>
  void ReportQuests(Match&& match) {
    if (match(currentQuestData)) UpdateMainQuestProcess();
    ReportSideQuests(match);
  }
  // Reports an event of `type` to the main quest and every side slot of that type.
  void ReportQuestType(QuestType type);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Routine LoadStrings();
  void ApplyStrings(const StringTable& table);
  void SetMainCard(bool withXp);
  void ShowSideLine(int slot, int quest);
  // Every built line with its slot's saved quest.
  void ShowSideLines();
  const QuestData* FindQuest(const std::vector<QuestData>& list, int id) const;
  // The black fade, then `handBack` (at once without a fade).
  void FadeBack(std::function<void()> handBack);

  LocalizedStrings strings_;
  bool completing_ = false;       // the card is completing: reports wait for the next quest
  bool completionSaved_ = false;  // the current main quest's completion is in the store
  bool sideCompleting_[kSideQuestSlots] = {};  // a slot's line is done, its next quest not in
  bool playingCutScene_ = false;
  bool nightBegun_ = false;  // the Zude Ruzev night has begun in this scene
  bool wired_ = false;
};

}  // namespace hc
