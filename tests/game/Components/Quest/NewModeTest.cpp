// The offer of the Zude Ruzev night inside the main house: when the quest flow opens it, and
// entering it through a rewarded ad, which must pay out before the night begins.

#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/UI/PopupNewMode.h"

namespace hc::test {
namespace {

class NewModeTest : public QuestManagerTest {
 protected:
  // A returning player at `position` in a house whose cut scene 9 is a 2 s timeline and whose
  // night is a mini game of its own.
  void Enter(int position) {
    Visit(position, {}, [this] {
      std::vector<Ref<CutScene>> scenes(QuestManager::kZudeRuzevCutScene + 1);
      scenes[QuestManager::kZudeRuzevCutScene] = MakeCutScene();
      qm->listCutScene = scenes;
      GameObject* g = GameObject::Create("Zude Ruzev");
      night = g->AddComponent<MiniGame>();
      night->type = MiniGameType::ZudeRuzev;
      qm->listMiniGame = {nullptr, nullptr, nullptr, night};
    });
    popup = dynamic_cast<PopupNewMode*>(ui->popupNewMode.Get());
    ASSERT_NE(popup, nullptr);
  }
  bool Offered() { return Shown(UIType::NewMode); }
  bool NightBegun() {
    return qm->listCutScene[QuestManager::kZudeRuzevCutScene]->gameObject()->activeSelf();
  }

  MiniGame* night = nullptr;
  PopupNewMode* popup = nullptr;
};

// Two seconds of game time after the call, the offer opens only for a player who has never won
// the night, past position 1, and at the duel's position only once the duel is won.
TEST_F(NewModeTest, TheOfferOpensAfterTwoSecondsOnlyWhenItsThreeConditionsHold) {
  struct Case {
    const char* name;
    int position;
    bool nightWon, duelWon, opens;
  };
  for (const Case& c :
       {Case{"position 2", 2, false, false, true}, Case{"position 1", 1, false, false, false},
        Case{"the night won once", 5, true, false, false},
        Case{"the duel's position, the duel not won", 15, false, false, false},
        Case{"the duel's position, the duel won", 15, false, true, true}}) {
    SCOPED_TRACE(c.name);
    Prefs::SAVE_COMPLETE_HOME_ALONE_MODE(c.nightWon);
    if (c.duelWon) Prefs::SET_COMPLETE_MINIGAME(static_cast<int>(MiniGameType::AttackParrot));
    Enter(c.position);
    qm->ShowPopupNewMode();
    Advance(1.9);
    EXPECT_FALSE(Offered());
    Advance(0.2);
    EXPECT_EQ(Offered(), c.opens);
    EXPECT_EQ(Time::timeScale, c.opens ? 0.f : 1.f);
    Destroy(ads->gameObject());
    ManagerAds::ins = nullptr;
    Time::timeScale = 1.f;
    Step();
  }
}

// An ad closed before its reward leaves the offer open and the house as it was; one watched to
// the end starts the night with cut scene 9 and closes the offer, and the game runs again. During
// the night the night is not offered.
TEST_F(NewModeTest, OnlyAnAdThatPaysOutStartsTheNight) {
  Enter(5);
  ui->ToggleUI(UIType::NewMode, true);
  Step();
  ASSERT_TRUE(popup->enterButton->Press());
  Step(2);
  ASSERT_NE(Screen(), nullptr);
  Screen()->Skip();
  Step(2);
  EXPECT_TRUE(Offered());
  EXPECT_FALSE(NightBegun());
  EXPECT_EQ(Time::timeScale, 0.f);

  Advance(2.0);  // a new rewarded ad loads
  ASSERT_TRUE(popup->enterButton->Press());
  Step(2);
  WatchToTheEnd();
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(NightBegun());
  EXPECT_EQ(qm->cutSceneID, QuestManager::kZudeRuzevCutScene);
  EXPECT_EQ(Time::timeScale, 1.f);
  ASSERT_TRUE(AdvanceUntil([&] { return night->isPlaying; }, 4));
  EXPECT_EQ(night->targetCount, MiniGame::kZudeRuzevPreset.target);

  qm->ShowPopupNewMode();
  Advance(2.5);
  EXPECT_FALSE(Offered());
}

// With no ad to show, entering brings the ads-not-ready notice and the offer stays open.
TEST_F(NewModeTest, WithNoAdTheOfferStaysOpen) {
  AdFill::settings().mode = AdFillMode::None;
  Enter(5);
  ui->ToggleUI(UIType::NewMode, true);
  Step();
  ASSERT_TRUE(popup->enterButton->Press());
  Step(2);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(Offered());
  EXPECT_FALSE(NightBegun());
  EXPECT_EQ(Time::timeScale, 0.f);
  EXPECT_EQ(ads->hudAdsNotReady->currentStateName(), "Show") << "the ads-not-ready notice";
}

}  // namespace
}  // namespace hc::test
