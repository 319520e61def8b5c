// The scripted player itself, in the real "Game" scene: it closes popups only with a finger's
// tap where the UI's hit test lets one land, and it counts side quests by the lines the HUD ticks.
#include "CatDriver.h"
#include "EngineFixture.h"
#include "QuestBot.h"
#include "ReturningPlayer.h"
#include "engine/ui/Ui.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/UIManager.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class QuestBotTest : public EngineTest {
 protected:
  // A returning player; with `climbInSlot0`, side-quest slot 0 still holds the climb upstairs.
  void Enter(bool climbInSlot0) {
    ReturningPlayer{}.Save();
    if (climbInSlot0) Prefs::SET_CURRENT_SIDE_QUEST(0, 0);
    cat_ = EnterHouse();
    ASSERT_NE(cat_, nullptr);
    Step();
    driver_ = std::make_unique<CatDriver>(engine(), *cat_);
    bot_ = std::make_unique<QuestBot>(*driver_);
    ASSERT_TRUE(bot_->Settle()) << bot_->failure;
  }
  void TearDown() override {
    bot_.reset();
    driver_.reset();
  }

  Player* cat_ = nullptr;
  std::unique_ptr<CatDriver> driver_;
  std::unique_ptr<QuestBot> bot_;
};

// A screen-wide picture on a canvas above the HUD takes every touch: the level-up popup under it
// stays open until the picture goes, then one tap on its button closes it.
TEST_F(QuestBotTest, APopupIsClosedOnlyByATapThatReachesItsButton) {
  Enter(false);
  if (HasFatalFailure()) return;
  UIManager* hud = UIManager::InstanceIfExists();
  ASSERT_NE(hud, nullptr);
  RectTransform* cover = RectTransform::Create("Cover");
  Canvas* canvas = cover->gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = 100;
  RectTransform* sheet = RectTransform::Create("Sheet", cover);
  sheet->SetAnchors({0, 0}, {1, 1});
  sheet->SetSizeDelta({0, 0});
  sheet->gameObject()->AddComponent<Image>()->color = Color{0, 0, 0, 0.2f};
  hud->ShowReward(1);
  GameObject* popup = hud->popupReward->gameObject();
  ASSERT_TRUE(popup->activeInHierarchy());
  EXPECT_FALSE(bot_->Settle(3)) << "closed through the cover";
  EXPECT_TRUE(popup->activeInHierarchy());
  EXPECT_EQ(bot_->done.popupsClosed, 0);
  cover->gameObject()->SetActive(false);
  EXPECT_TRUE(bot_->Settle(3)) << bot_->failure;
  EXPECT_FALSE(popup->activeInHierarchy());
  EXPECT_EQ(bot_->done.popupsClosed, 1);
}

// One completed line counts once, for its own slot's kind, however the saved reward counter
// moves: slot 0's climb upstairs, still open, is not credited for slot 1's completion.
TEST_F(QuestBotTest, SideQuestsAreCountedByTheTicksOfTheirLines) {
  Enter(true);
  if (HasFatalFailure()) return;
  driver_->Wait(1);  // the three lines come in 0.3 s apart
  QuestManager* quests = QuestManager::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  ASSERT_EQ(quests->listCurrentSideQuestData.size(), 3u);
  ASSERT_EQ(quests->listCurrentSideQuestData[0].QuestID, 0) << "the climb waits in slot 0";
  const QuestData second = quests->listCurrentSideQuestData[1];
  ASSERT_GT(second.target, 0);
  for (int unit = 0; unit < second.target; ++unit) quests->UpdateSideQuestProcess(1);
  driver_->Wait(0.5);
  EXPECT_EQ(bot_->done.sideCompleted, 1);
  EXPECT_EQ(bot_->done.sideTypesCompleted, std::set<QuestType>{second.questType});
  EXPECT_FALSE(bot_->done.upstairsCompleted);
  // The counter moved by hand completes no line.
  Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS(Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS() + 1);
  driver_->Wait(4);  // and slot 1 takes up its next quest
  EXPECT_EQ(bot_->done.sideCompleted, 1);
}

}  // namespace
}  // namespace hc::test
