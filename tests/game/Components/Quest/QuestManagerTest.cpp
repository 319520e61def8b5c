// The quest system on the real HUD and quest lists: main-quest progress and completion, the side
// slots and their reward, the skip button, the start of a visit and the cut-scene hand-over.

#include <gtest/gtest.h>

#include <set>

#include "../../Ads/AdsGameSupport.h"
#include "QuestFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "game/Components/GameManager.h"
#include "game/Components/Quest/CutScene.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/Quest/QuestTrigger.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// Quests 0 and 1 are fillers that keep each id equal to its index, so position 2 picks the quest
// with target 3. The third report moves the store to position 3 at once, while the manager keeps
// quest 2 as its current one until the card has finished animating. Reports in that window must
// count for neither quest.
TEST_F(QuestManagerTest, ATargetOfThreeCountsToThreeAndReportsDuringTheCardAnimationAreIgnored) {
  Visit(2, {Quest(0, 0), Quest(1, 0), Quest(2, 3, QuestType::Throw), Quest(3, 2)});
  ASSERT_TRUE(qm->started);
  qm->UpdateMainQuestProcess();
  EXPECT_NE(CardText().find("1/3"), std::string::npos) << CardText();
  qm->UpdateMainQuestProcess();
  EXPECT_NE(CardText().find("2/3"), std::string::npos) << CardText();
  // Read just before the completing report, so the difference is this quest's own XP, 10 + 2 = 12.
  const int xp = Prefs::SAVE_LEVEL_XP();
  qm->UpdateMainQuestProcess();
  // Saved at once; the card only shows it.
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 3);
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), xp + 12);
  qm->UpdateMainQuestProcess();  // late: the card is still animating
  Advance(0.5);
  qm->UpdateMainQuestProcess();
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
  // The store already says 3 here; the manager's own copy changes only when the animation ends.
  EXPECT_EQ(qm->currentQuestData.QuestID, 2);
  Advance(2.0);
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 3);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), xp + 12);
  EXPECT_EQ(qm->currentQuestData.QuestID, 3);
  qm->UpdateMainQuestProcess();  // the next quest counts again
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 1);
}

// A completion is in the store the moment it happens, whatever the card is doing: shown, hidden
// (the HUD goes during the cat's fall), asked to complete again mid-animation, or with the run
// killed mid-animation and the game started afresh from the store.
TEST_F(QuestManagerTest, ACompletionIsSavedWhateverTheCardIsDoing) {
  enum class How { Shown, Hidden, AgainMidAnimation, KilledMidAnimation };
  const std::vector<QuestData> chain = {Quest(0, 0), Quest(1, 0), Quest(2, 2, QuestType::Throw),
                                        Quest(3, 2, QuestType::Throw)};
  for (How how : {How::Shown, How::Hidden, How::AgainMidAnimation, How::KilledMidAnimation}) {
    SCOPED_TRACE(static_cast<int>(how));
    Visit(2, chain);
    Prefs::SAVE_LEVEL_XP(100);
    // Belongs to the scene of this Visit. The killed case boots another scene further down, so
    // this pointer may be used only in the hidden case.
    GameObject* tab = qm->questParent->gameObject();
    // A coroutine cannot start on an inactive object, so the completion must not depend on the
    // card's animation. The log check at the end of the test looks for that error.
    if (how == How::Hidden) tab->SetActive(false);
    qm->UpdateMainQuestProcess();
    qm->UpdateMainQuestProcess();
    EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 3);
    EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
    EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), 112);
    Advance(0.7);
    // Asks the card directly, since a report would merely be ignored during the animation. A
    // second completion would show as position 4 or as 124 XP instead of 112.
    if (how == How::AgainMidAnimation) qm->CompleteMainCard();
    if (how == How::KilledMidAnimation)
      Visit(Prefs::CURRENT_MAIN_QUEST(), chain);  // from the store
    if (how == How::Hidden) {
      Advance(3.0);
      tab->SetActive(true);
    }
    Advance(2.0);
    EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 3);
    EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
    EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), 112) << "the XP is granted once";
    EXPECT_EQ(qm->currentQuestData.QuestID, 3);
    // The card has moved on to quest 3 with an empty count, also when it was hidden during the
    // completion.
    EXPECT_NE(CardText().find("0/2"), std::string::npos) << CardText();
    qm->UpdateMainQuestProcess();  // the next quest counts
    EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 1);
  }
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Coroutine couldn't be started"));
}

// The position that counts is that of the quest just completed, not the next one: completing 3
// opens the popup although the store then holds 4, and completing 7 opens nothing. One report is
// enough in each case, as the targets are 0 or 1. Position 9 is also the last entry of its chain.
TEST_F(QuestManagerTest, TheRatePopupFollowsEveryThirdPositionUntilThePlayerHasRated) {
  struct Case {
    int position;
    bool rated;
    bool popup;
  };
  for (Case c : {Case{3, false, true}, Case{6, false, true}, Case{9, false, true},
                 Case{9, true, false}, Case{7, false, false}}) {
    SCOPED_TRACE(c.position);
    Visit(c.position, {Quest(0, 0), Quest(1, 0), Quest(2, 0), Quest(3, 0), Quest(4, 1), Quest(5, 0),
                       Quest(6, 0), Quest(7, 0), Quest(8, 0), Quest(9, 0)});
    // Set after the visit has begun, so the flag has to be read when the quest completes and not
    // when the scene starts.
    Prefs::SAVE_RATE(c.rated);
    qm->UpdateMainQuestProcess();
    EXPECT_EQ(Shown(UIType::Rate), c.popup);
    ui->ToggleUI(UIType::Rate, false);
  }
}

// The same button is pressed twice on a quest with target 5 and no progress. The first ad is
// closed before its reward and must leave position and progress alone; the second pays out and
// completes the quest without a single report.
TEST_F(QuestManagerTest, SkippingAfterAWatchedAdCompletesTheQuestAndAnAdClosedEarlyDoesNothing) {
  Visit(2, {Quest(0, 0), Quest(1, 0), Quest(2, 5, QuestType::Throw), Quest(3, 0)});
  EXPECT_TRUE(qm->skipButton->Press());
  Step(2);
  ASSERT_NE(Screen(), nullptr);
  Screen()->Skip();
  Step(2);
  Advance(2.0);
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 2);
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
  Advance(2.0);  // a new rewarded ad loads
  EXPECT_TRUE(qm->skipButton->Press());
  Step(2);
  WatchToTheEnd();
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 3) << "completed and saved at once";
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
  // The card still shows the skipped quest with its count filled up, although the stored progress
  // is already back to 0 for quest 3.
  EXPECT_NE(CardText().find("5/5"), std::string::npos) << CardText();
  Advance(2.0);
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 3);
}

TEST_F(QuestManagerTest, ANewSideQuestExcludesTheOtherSlotsAndQuestZero) {
  Visit(5);
  // The lines are built one after another; a second leaves time for all three.
  Advance(1.0);
  ASSERT_EQ(qm->listSideQuest.size(), 3u);
  std::set<int> drawn;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    Random::InitState(seed);
    // The slots are set again for each seed because GetSideQuest overwrites slot 1, and a drawn
    // number left there would change the next round's starting point.
    Prefs::SET_CURRENT_SIDE_QUEST(0, 0);
    Prefs::SET_CURRENT_SIDE_QUEST(1, 5);
    Prefs::SET_CURRENT_SIDE_QUEST(2, 7);
    qm->GetSideQuest(1);
    drawn.insert(Prefs::CURRENT_SIDE_QUEST(1));
  }
  // 0 and 7 are missing because slots 0 and 2 hold them. 5 is present: the slot's own previous
  // quest may be drawn again. Fixed seeds make the result repeatable, and 300 of them are ample
  // for ten candidates.
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));
  EXPECT_EQ(qm->listCurrentSideQuestData[1].QuestID, Prefs::CURRENT_SIDE_QUEST(1));
  // An excluded number outside the range takes no candidate away, and no draw leaves the range.
  std::set<int> small;
  for (uint32_t seed = 0; seed < 100; ++seed) {
    Random::InitState(seed);
    // The range is 0 to 2, the upper bound being exclusive. Only 1 is really taken out, which
    // leaves two candidates; if 40 were counted as well, 3 - 2 = 1 would remain and 0 or 2 could
    // never come up.
    small.insert(QuestManager::GiveMeANumber({1, 40}, 0, 3));
  }
  EXPECT_EQ(small, (std::set<int>{0, 2}));
}

// Over four completions the popup has been filled 0, 0, 1 and 2 times, while the header reads 1/3,
// 2/3, 3/3 and again 3/3: the count stops at three but the reward repeats.
TEST_F(QuestManagerTest, FromTheThirdSideQuestCompletionOnEachOneGivesTwoFish) {
  Text* progress = nullptr;
  Visit(5, {}, [&] {
    progress = ui->transform()
                   ->Find("Gameplay/QuestTab/SideQuestHeader/RewardProcess")
                   ->GetComponent<Text>();
    // Visit does not wire this text itself, so it is done while the scene is being built, in time
    // for the first 0/3.
    qm->sideQuestProcessText = progress;
  });
  Advance(1.0);
  EXPECT_EQ(progress->text(), "0/3") << "shown from the start of the visit";
  for (int completion = 1; completion <= 4; ++completion) {
    SCOPED_TRACE(completion);
    // Read anew in each round, since the slot gets another quest after a completion. A target of 0
    // still needs one report, hence the max below.
    const int target = qm->listCurrentSideQuestData[0].target;
    for (int i = 0; i < std::max(target, 1); ++i) qm->UpdateSideQuestProcess(0);
    qm->UpdateSideQuestProcess(0);  // the line is done: nothing more counts until its next quest
    EXPECT_EQ(reward()->shown.size(), static_cast<size_t>(std::max(completion - 2, 0)));
    EXPECT_EQ(progress->text(), std::to_string(std::min(completion, 3)) + "/3");
    ui->ToggleUI(UIType::Reward, false);
    Advance(3.1);
    EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(0), 0);
  }
  ASSERT_FALSE(reward()->shown.empty());
  EXPECT_EQ(reward()->shown.back().first, RewardTitle::Reward);
  EXPECT_EQ(reward()->shown.back().second, (std::vector<Reward>{Reward(RewardType::Fish, 2, -1)}));
}

TEST_F(QuestManagerTest, AReturningPlayerGetsTheHudTheCardAndTheLinesOneAfterAnother) {
  // Fixed slots instead of drawn ones: the language check at the end needs to know that slot 0
  // holds quest 3.
  Prefs::SET_CURRENT_SIDE_QUEST(0, 3);
  Prefs::SET_CURRENT_SIDE_QUEST(1, 4);
  Prefs::SET_CURRENT_SIDE_QUEST(2, 6);
  Visit(5);
  EXPECT_TRUE(ui->QuestTab->activeSelf());
  EXPECT_TRUE(qm->mainQuest->gameObject()->activeSelf());
  EXPECT_EQ(qm->currentQuestData.QuestID, 5);
  EXPECT_EQ(qm->cutSceneID, 0);
  EXPECT_FALSE(qm->listCutScene[0]->gameObject()->activeSelf());
  EXPECT_EQ(ui->objectiveContent->text(), qm->mainQuestContentData[5]);
  EXPECT_FALSE(qm->mainQuestContentData[5].empty());
  ASSERT_EQ(qm->listSideQuest.size(), 3u);
  for (int s = 0; s < 3; ++s)
    EXPECT_EQ(qm->listCurrentSideQuestData[s].QuestID, Prefs::CURRENT_SIDE_QUEST(s));

  // A language change while the banner is up puts the card, the lines and the banner into it.
  const std::string english = qm->mainQuestContentData[5];
  auto& settings = LocalizationSettings::Get();
  settings.SetSelectedLocale(settings.AvailableLocales()[2]);  // German
  Step(3);
  EXPECT_NE(qm->mainQuestContentData[5], english);
  EXPECT_EQ(CardText(), qm->mainQuestContentData[5]);
  EXPECT_EQ(ui->objectiveContent->text(), qm->mainQuestContentData[5]);
  // Searching backwards from position 0 is a starts-with test, so whatever the line adds after the
  // quest's text does not matter.
  EXPECT_EQ(qm->listSideQuest[0]->sideQuestText->text().rfind(qm->sideQuestContentData[3], 0), 0u);
}

TEST_F(QuestManagerTest, SideQuestLinesAreBuiltAThirdOfASecondApart) {
  ReturningPlayer{.mainQuest = 5}.Save();
  Boot("Game", false, [this](GameObject&, ManagerAds&) {
    GameObject* hud = LoadTemplate("ui/hud");
    ui = hud->GetComponent<UIManager>();
    qm = LoadTemplate("managers/quest_manager")->GetComponent<QuestManager>();
    qm->uiSideQuestParent = hud->transform()->Find("Gameplay/QuestTab/SideQuests");
    qm->uiSideQuestTemplate = hud->transform()
                                  ->Find("Gameplay/QuestTab/SideQuests/SideQuest Template")
                                  ->GetComponent<UISideQuest>();
    // Keeps the manager from starting the visit itself, so the lines are timed from the call to
    // InitSideQuest.
    qm->started = true;  // the visit is started by hand below
  });
  // The first line is there at once, the second has to appear between 0.25 and 0.35 s, and the
  // third by 0.65 s.
  qm->InitSideQuest({});
  EXPECT_EQ(qm->listSideQuest.size(), 1u);
  Advance(0.25);
  EXPECT_EQ(qm->listSideQuest.size(), 1u);
  Advance(0.1);
  EXPECT_EQ(qm->listSideQuest.size(), 2u);
  Advance(0.3);
  EXPECT_EQ(qm->listSideQuest.size(), 3u);
}

TEST_F(QuestManagerTest, TwoAppendedEndActionsBothRunInOrderAfterTheFade) {
  Visit(5);
  std::vector<int> ran;
  qm->AddEndCutSceneAction([&] { ran.push_back(1); });
  qm->AddEndCutSceneAction([&] { ran.push_back(2); });
  qm->PlayCutScene(0);
  EXPECT_TRUE(qm->listCutScene[0]->gameObject()->activeSelf());
  EXPECT_FALSE(ui->listCanvas[0]->activeSelf());
  // The signal comes at 2 s, so by 2.5 s the scene is off again; the actions are checked only
  // after the fade has had its time.
  Advance(2.5);  // the timeline's end signal hands the screen back; then the fade
  EXPECT_FALSE(qm->listCutScene[0]->gameObject()->activeSelf());
  Advance(2.0);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(ui->listCanvas[0]->activeSelf());
  // The action is emptied once it has run; otherwise the next cut scene would run both steps
  // again.
  EXPECT_FALSE(qm->OnEndCutSceneAction);
}

TEST_F(QuestManagerTest, ABallCountsOnlyInItsOwnGoal) {
  Visit(5);
  Advance(1.0);
  // Replaced only after the lines are built. A target of 2 keeps one goal from completing the
  // quest, so the count can be read as 1.
  qm->listCurrentSideQuestData[1] = Quest(1, 2, QuestType::Football);
  qm->listCurrentSideQuestData[2] = Quest(2, 2, QuestType::Basketball);
  auto trigger = [](QuestTriggerType type) {
    auto* t = GameObject::Create("Trigger")->AddComponent<QuestTrigger>();
    t->type = type;
    return t;
  };
  auto ball = [](BallType type) {
    GameObject* g = GameObject::Create("Ball");
    g->AddComponent<LoadableObject>()->ballType = type;
    return g->AddComponent<SphereCollider>();
  };
  QuestTrigger* hoop = trigger(QuestTriggerType::Basketball);
  QuestTrigger* goal = trigger(QuestTriggerType::Football);
  // A football in the hoop may move neither slot 1, which matches the ball, nor slot 2, which
  // matches the trigger. The handler is called directly, so no physics step is involved.
  hoop->OnTriggerEnter(ball(BallType::Football));
  EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(1), 0);
  EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(2), 0);
  goal->OnTriggerEnter(ball(BallType::Football));
  hoop->OnTriggerEnter(ball(BallType::Basketball));
  EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(1), 1);
  EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(2), 1);
}

}  // namespace
}  // namespace hc::test
