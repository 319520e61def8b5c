// The mini-game frame in the house's quest set-up: the presets, the countdown on game time, the
// progress count and the two ends with their side-quest reports, one game at a time, and the
// quest flow that opens, hands back and replays a mini game.

#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "engine/core/Time.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/MiniGameCanvasTimer.h"

namespace hc::test {
namespace {

// A participant that writes what the game asks of it into the journal.
class Participant : public MiniGameObject {
 public:
  Journal* journal = nullptr;
  void StartAction() override { Note("start"); }
  void StopAction() override { Note("stop"); }
  void UpdateAction() override { ++updates; }
  void ResetAction() override { Note("reset"); }
  void Report() { ReportProgress(); }
  int updates = 0;

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(gameObject()->name + " " + what);
  }
};

// Side quests 3 and 4 of the house's pool: the mole game (target 1) and the mouse hunt (target 1).
constexpr int kMoleSideQuest = 3, kMouseSideQuest = 4;

class MiniGameTest : public QuestManagerTest {
 protected:
  // A returning player at position 5 whose side slots hold the mole and the mouse quests, and
  // the house's two timed games with a participant each.
  void SetUp() override {
    Prefs::SET_CURRENT_SIDE_QUEST(0, kMoleSideQuest);
    Prefs::SET_CURRENT_SIDE_QUEST(1, kMouseSideQuest);
    Prefs::SET_CURRENT_SIDE_QUEST(2, 6);
    Visit(5, {}, [this] {
      mouse = MakeGame("Mouse Hunt", MiniGameType::Mouse);
      mole = MakeGame("Mole Lover", MiniGameType::MoleLover);
      parrot = MakeGame("Attack Parrot", MiniGameType::AttackParrot);
      parrot->gameObject()->SetActive(false);
      qm->listMiniGame = {parrot, mouse, mole, nullptr};
    });
    ASSERT_EQ(qm->listCurrentSideQuestData.size(), 3u);
    ads->AutoShowInter(true);  // the ad timer runs as the house starts it
    log.Clear();
  }
  MiniGame* MakeGame(const std::string& name, MiniGameType type) {
    GameObject* g = GameObject::Create(name);
    auto* game = g->AddComponent<MiniGame>();
    game->type = type;
    GameObject* canvas = GameObject::Create("Timer", g->transform());
    canvas->SetActive(false);
    auto* timer = canvas->AddComponent<MiniGameCanvasTimer>();
    timer->title = GameObject::Create("Title", canvas->transform())->AddComponent<Text>();
    timer->timerText = GameObject::Create("Time", canvas->transform())->AddComponent<Text>();
    timer->scoreText = GameObject::Create("Score", canvas->transform())->AddComponent<Text>();
    timer->timerFillImage = GameObject::Create("Fill", canvas->transform())->AddComponent<Image>();
    game->timer = timer;
    GameObject* done = GameObject::Create("Complete", g->transform());
    done->SetActive(false);
    game->canvasComplete = done;
    auto* p =
        GameObject::Create(name + " Participant", g->transform())->AddComponent<Participant>();
    p->journal = &journal;
    game->listMiniGameObject = {p};
    game->OnStopCallback.Add(
        [this, game] { journal.push_back(game->gameObject()->name + " stopped"); });
    return game;
  }
  Participant* participant(MiniGame* game) {
    return static_cast<Participant*>(game->listMiniGameObject[0].Get());
  }
  std::string TimeText(MiniGame* game) { return game->timer->timerText->text(); }
  int SideProcess(int slot) { return Prefs::SIDE_QUEST_PROCESS(slot); }

  MiniGame* mouse = nullptr;
  MiniGame* mole = nullptr;
  MiniGame* parrot = nullptr;
};

TEST_F(MiniGameTest, TheHuntCountsDownFromOneMinuteAndEndsOnZeroWithoutAReport) {
  mouse->PlayWithTimeLimit();
  EXPECT_TRUE(mouse->isPlaying);
  EXPECT_TRUE(qm->isPlayingMiniGame);
  EXPECT_EQ(mouse->timer->title->text(), "Hunter");
  EXPECT_TRUE(mouse->timer->gameObject()->activeSelf());
  EXPECT_FALSE(ui->QuestTab->activeSelf());
  EXPECT_EQ(TimeText(mouse), "01:00");
  Advance(1.0);
  EXPECT_EQ(TimeText(mouse), "00:59");
  EXPECT_NEAR(mouse->timer->timerFillImage->fillAmount, 59.f / 60.f, 1e-4);
  participant(mouse)->Report();
  participant(mouse)->Report();
  EXPECT_EQ(mouse->timer->scoreText->text(), "2/3");
  Advance(58.5);
  EXPECT_TRUE(mouse->isPlaying) << TimeText(mouse);
  Advance(0.6);
  EXPECT_EQ(TimeText(mouse), "00:00");
  EXPECT_FALSE(mouse->isPlaying);
  EXPECT_FALSE(qm->isPlayingMiniGame);
  EXPECT_FALSE(mouse->timer->gameObject()->activeSelf());
  EXPECT_FALSE(mouse->canvasComplete->activeSelf());
  EXPECT_TRUE(ui->QuestTab->activeSelf());
  EXPECT_EQ(SideProcess(1), 0);  // two catches and the time out: the hunt reports nothing
  EXPECT_EQ(journal, (Journal{"Mouse Hunt Participant start", "Mouse Hunt Participant stop",
                              "Mouse Hunt Participant reset", "Mouse Hunt stopped"}));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(MiniGameTest, TheThirdCatchWinsAtOnceAndTheCountdownEndsWithIt) {
  mouse->PlayWithTimeLimit();
  Advance(10.0);
  for (int i = 0; i < 3; ++i) participant(mouse)->Report();
  EXPECT_FALSE(mouse->isPlaying);
  EXPECT_TRUE(mouse->canvasComplete->activeSelf());
  EXPECT_FALSE(mouse->timer->gameObject()->activeSelf());
  EXPECT_EQ(SideProcess(1), 1);
  EXPECT_EQ(SideProcess(0), 0);  // the mole quest is not the hunt's
  participant(mouse)->Report();  // a catch after the end counts for nothing
  Advance(60.0);                 // and no time-out follows the win
  EXPECT_EQ(mouse->currentCount, 3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Mouse Hunt stopped"), 1);
}

TEST_F(MiniGameTest, ThePopupsZeroTimeScaleHoldsTheCountdown) {
  mouse->PlayWithTimeLimit();
  Advance(3.0);
  EXPECT_EQ(TimeText(mouse), "00:57");
  Time::timeScale = 0.f;
  Advance(20.0);
  EXPECT_EQ(TimeText(mouse), "00:57");
  EXPECT_EQ(mouse->remainingTime, 57);
  Time::timeScale = 1.f;
  Advance(1.0);
  EXPECT_EQ(TimeText(mouse), "00:56");
}

TEST_F(MiniGameTest, ALimitOfZeroOrLessEndsTheGameAtOnce) {
  for (int limit : {0, -5}) {
    SCOPED_TRACE(limit);
    journal.clear();
    mouse->PlayWithTimeLimit("Hunter", limit, 3);
    EXPECT_FALSE(mouse->isPlaying);
    EXPECT_EQ(journal.back(), "Mouse Hunt stopped");
    EXPECT_FALSE(mouse->timer->gameObject()->activeSelf());
  }
}

// The mole game has no target: however many hits, it ends by time and then reports to each mole
// quest whose target the hits reach.
TEST_F(MiniGameTest, TheMoleGameEndsOnlyByTimeAndReportsTheQuestsItsHitsReach) {
  qm->listCurrentSideQuestData[2].questType = QuestType::Mole;
  qm->listCurrentSideQuestData[2].target = 30;
  mole->PlayWithTimeLimit();
  EXPECT_EQ(mole->timer->title->text(), "MoleLover");
  EXPECT_EQ(TimeText(mole), "00:45");
  for (int i = 0; i < 20; ++i) participant(mole)->Report();
  Advance(44.5);
  EXPECT_TRUE(mole->isPlaying);
  EXPECT_GT(participant(mole)->updates, 0);
  EXPECT_EQ(SideProcess(0), 0);
  Advance(0.6);
  EXPECT_FALSE(mole->isPlaying);
  EXPECT_EQ(mole->currentCount, 20);
  EXPECT_EQ(SideProcess(0), 1);  // target 1 reached
  EXPECT_EQ(SideProcess(2), 0);  // target 30 not
  EXPECT_EQ(SideProcess(1), 0);  // the hunt's quest
}

TEST_F(MiniGameTest, ASecondMiniGameDoesNotStartWhileOneIsPlaying) {
  mole->PlayWithTimeLimit();
  for (int i = 0; i < 2; ++i) participant(mole)->Report();
  log.Clear();
  mouse->PlayWithTimeLimit();
  EXPECT_FALSE(mouse->isPlaying);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_FALSE(mouse->timer->gameObject()->activeSelf());
  EXPECT_EQ(journal, (Journal{"Mole Lover Participant start"}));
  EXPECT_EQ(MiniGame::Playing(), mole);
  Advance(45.5);
  EXPECT_FALSE(mole->isPlaying);
  mouse->PlayWithTimeLimit();  // free again once the first has ended
  EXPECT_TRUE(mouse->isPlaying);
}

// The duel at position 15 opens once per visit until it is won; a later position opens nothing.
TEST_F(MiniGameTest, PositionFifteenOpensTheDuelUntilItIsWon) {
  struct Case {
    int position;
    bool won;
    bool opens;
  };
  for (const Case& c : {Case{15, false, true}, Case{15, true, false}, Case{16, false, false}}) {
    SCOPED_TRACE(c.position);
    parrot->gameObject()->SetActive(false);
    qm->isPlayingMiniGame = false;
    Prefs::CURRENT_MAIN_QUEST(c.position);
    if (c.won) Prefs::SET_COMPLETE_MINIGAME(0);
    qm->GetMainQuest();
    EXPECT_EQ(parrot->gameObject()->activeSelf(), c.opens);
    EXPECT_EQ(qm->isPlayingMiniGame, c.opens);
  }
}

TEST_F(MiniGameTest, TheEndOfAMiniGameFadesBackThenRunsItsActionAndALossReplaysAfterTwoSeconds) {
  qm->PlayMiniGame(0);
  EXPECT_TRUE(parrot->gameObject()->activeSelf());
  EXPECT_FALSE(ui->listCanvas[0]->activeSelf());
  qm->OnEndMiniGameAction = [this] {
    journal.push_back(qm->isPlayingMiniGame ? "action while playing" : "action after");
  };
  qm->OnEndMiniGame();
  EXPECT_FALSE(parrot->gameObject()->activeSelf());
  EXPECT_TRUE(journal.empty());  // the fade runs first
  Advance(3.0);
  EXPECT_EQ(journal, (Journal{"action while playing"}));
  EXPECT_FALSE(qm->isPlayingMiniGame);
  EXPECT_TRUE(ui->listCanvas[0]->activeSelf());
  EXPECT_FALSE(qm->OnEndMiniGameAction);

  qm->ReplayMiniGameAfter1s();
  Advance(1.9);
  EXPECT_FALSE(parrot->gameObject()->activeSelf());
  Advance(0.2);
  EXPECT_TRUE(parrot->gameObject()->activeSelf());
  EXPECT_EQ(qm->miniGameId, 0);
}

TEST_F(MiniGameTest, AnEmptySlotOpensNothing) {
  qm->PlayMiniGame(3);
  EXPECT_FALSE(qm->isPlayingMiniGame);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace hc::test
