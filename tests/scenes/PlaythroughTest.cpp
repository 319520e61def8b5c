// The "Game" scene played by a scripted player through the stick, the view and the action keys.
#include "AllowedDataFolder.h"
#include "CatDriver.h"
#include "EngineFixture.h"
#include "QuestBot.h"
#include "ReturningPlayer.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/ParrotAttack/Parrot.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class PlaythroughTest : public EngineTest {
 protected:
  void SetUp() override {
    cat_ = EnterHouse();  // a fresh save
    ASSERT_NE(cat_, nullptr);
    Step();
    driver_ = std::make_unique<CatDriver>(engine(), *cat_);
  }
  void TearDown() override { driver_.reset(); }

  Player* cat_ = nullptr;
  std::unique_ptr<CatDriver> driver_;
};

// A fresh save played by the bot from the tutorial letter to the end of the main chain, Doduze in
// the house from quest 2: the attack-parrot duel at 15 lost once and then won, the parrot locked
// in its cage, two keys found, a chest opened with one of them, balloons popped. Along the way it
// plays the side-quest slots until every kind the house offers has been completed once, the mole
// game and the mouse hunt played by taps and catches, leaving standing a slot that would break
// what the main chain still needs. The saved progress must then hold what was earned: the quest
// position, the XP and level the chain's XP add up to, the fish of the level-ups, the fish picked
// up, the chest and the side-quest rewards, and the key left over.
TEST_F(PlaythroughTest, AFreshSavePlaysTheMainChainAndEveryKindOfSideQuest) {
  QuestManager* quests = QuestManager::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  const int kLastMainQuest = static_cast<int>(quests->mainQuestData.size()) - 1;
  ASSERT_EQ(kLastMainQuest, 24);
  const GameData* data = GameData::InstanceIfExists();
  ASSERT_NE(data, nullptr);
  QuestBot bot(*driver_);
  bot.loseDuels = 1;

  const std::set<QuestType> kinds = {
      QuestType::Other, QuestType::Football,      QuestType::Basketball, QuestType::Throw,
      QuestType::Break, QuestType::ThrowAtDoduze, QuestType::Mole,       QuestType::Mouse};
  ASSERT_TRUE(bot.PlayMainUntil(kLastMainQuest + 1, 3000, kinds)) << bot.failure;
  EXPECT_TRUE(GameManager::Instance()->doduze->activeSelf());
  // Position 15 opened the duel; lost once, it opened again and was won.
  EXPECT_EQ(bot.done.duelsLost, 1);
  EXPECT_TRUE(bot.done.duelWon);
  EXPECT_TRUE(Prefs::GET_COMPLETE_MINIGAME(0));
  EXPECT_TRUE(bot.done.parrotLocked);
  const Parrot* parrot = FindObjectOfType<Parrot>(true);
  ASSERT_NE(parrot, nullptr);
  EXPECT_FALSE(parrot->gameObject()->activeSelf());
  EXPECT_TRUE(parrot->realParrot->activeSelf());
  // As many keys and balloons as their quests ask for.
  const auto targetOf = [quests](ObjectType type) {
    for (const QuestData& q : quests->mainQuestData)
      if (q.Is(type)) return q.target;
    return -1;
  };
  EXPECT_EQ(bot.done.keysCollected, targetOf(ObjectType::Key));
  EXPECT_EQ(bot.done.balloonsPopped, targetOf(ObjectType::Balloon));
  // The night was offered after the main-quest cards and declined with a tap each time.
  EXPECT_GT(bot.done.newModeDeclined, 0);
  EXPECT_FALSE(UIManager::Instance()->popupNewMode->gameObject()->activeSelf());
  EXPECT_FALSE(Prefs::SAVE_COMPLETE_HOME_ALONE_MODE());
  ASSERT_TRUE(bot.PlaySidesUntil(kinds, 1800)) << bot.failure;
  ASSERT_TRUE(bot.Settle()) << bot.failure;
  // The mole game counted a tap on a raised mole; the hunt caught three mice.
  EXPECT_TRUE(bot.done.sideTypesCompleted.count(QuestType::Mole));
  EXPECT_TRUE(bot.done.sideTypesCompleted.count(QuestType::Mouse));
  EXPECT_GE(bot.done.molesWhacked, 1);
  EXPECT_GE(bot.done.miceCaught, MiniGame::kMousePreset.target);
  driver_->Wait(3);  // the last fish icons land

  // The XP of the whole chain through the level table (150 a level past its five rows).
  const auto required = [data](int lv) {
    return lv > 5 ? 150 : data->_listXPRequired[static_cast<size_t>(lv - 1)];
  };
  int level = 1, xp = 0, levelUps = 0;
  for (int i = 0; i <= kLastMainQuest; ++i) {
    xp += quests->mainQuestData[static_cast<size_t>(i)].xp;
    for (int need = required(level); xp >= need; need = required(level)) {
      xp -= need;
      ++level;
      ++levelUps;
    }
  }
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), kLastMainQuest + 1);
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0);
  EXPECT_EQ(Prefs::SAVE_LEVEL(), level);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), xp);
  EXPECT_TRUE(bot.done.upstairsCompleted);
  EXPECT_EQ(Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS(), bot.done.sideCompleted);
  const int sideRewards = std::max(0, bot.done.sideCompleted - (QuestManager::kRewardEvery - 1));
  EXPECT_EQ(Prefs::SAVE_FISH(), 2 * levelUps + bot.done.fishPicked + 2 * bot.done.chestsOpened +
                                    QuestManager::kSideQuestRewardFish * sideRewards);
  // The chest is opened by its own quest, with a key found by the quest before.
  bool chestQuest = false;
  for (int i = 0; i <= kLastMainQuest; ++i)
    chestQuest = chestQuest ||
                 quests->mainQuestData[static_cast<size_t>(i)].highLightType == ObjectType::Chest;
  EXPECT_EQ(bot.done.chestsOpened, chestQuest ? 1 : 0);
  EXPECT_EQ(Prefs::SAVE_KEY(), bot.done.keysCollected - bot.done.chestsOpened);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace hc::test
