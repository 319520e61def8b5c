// The quest lists as shipped (assets/prefabs/managers/quest_manager.json) against the rules the
// game code relies on, and the XP of the main chain against the level table of the "Game" scene.
#include <algorithm>
#include <set>

#include "EngineFixture.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"

namespace hc::test {
namespace {

class QuestChainTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    GameObject* holder = LoadTemplate("managers/quest_manager");
    ASSERT_NE(holder, nullptr);
    quests_ = holder->GetComponent<QuestManager>();
    ASSERT_NE(quests_, nullptr);
    ASSERT_EQ(quests_->mainQuestData.size(), 25u);
    ASSERT_EQ(quests_->sideQuestData.size(), 12u);
  }
  const QuestData& Main(int position) const {
    return quests_->mainQuestData[static_cast<size_t>(position)];
  }
  int FirstMain(ObjectType mask) const {
    for (int i = 0; i < 25; ++i)
      if (Mask(Main(i).highLightType) == Mask(mask)) return i;
    return -1;
  }
  QuestManager* quests_ = nullptr;
};

TEST_F(QuestChainTest, EveryQuestSitsAtItsOwnId) {
  for (size_t i = 0; i < quests_->mainQuestData.size(); ++i)
    EXPECT_EQ(quests_->mainQuestData[i].QuestID, static_cast<int>(i));
  for (size_t i = 0; i < quests_->sideQuestData.size(); ++i)
    EXPECT_EQ(quests_->sideQuestData[i].QuestID, static_cast<int>(i));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The positions the quest flow treats specially: the letter, Doduze's arrival, the cat bed's
// card text, the cut scenes by target, the fridge trigger, keys only shown after position 7.
TEST_F(QuestChainTest, TheMainChainFitsThePositionsTheFlowKnows) {
  EXPECT_EQ(Mask(Main(0).highLightType), Mask(ObjectType::Letter));
  EXPECT_GT(Main(1).target, 0);
  for (int sleep : {4, 10, 15}) {
    EXPECT_EQ(Main(sleep).questType, QuestType::Other) << sleep;
    EXPECT_EQ(Mask(Main(sleep).highLightType), Mask(ObjectType::CatBed)) << sleep;
  }
  for (int cutAtZero : {4, 10, 19}) EXPECT_EQ(Main(cutAtZero).target, 0) << cutAtZero;
  EXPECT_GT(Main(13).target, 0);
  EXPECT_EQ(Main(6).questType, QuestType::Other);
  EXPECT_EQ(Mask(Main(6).highLightType), Mask(ObjectType::None));
  const int keys = FirstMain(ObjectType::Key), chest = FirstMain(ObjectType::Chest);
  EXPECT_GT(keys, 7);
  EXPECT_GT(chest, keys);
  // Two keys in the house and one chest: the key quest cannot ask for more than the house has.
  EXPECT_LE(Main(keys).target, 2);

  std::set<QuestType> used;
  for (const QuestData& q : quests_->mainQuestData) {
    used.insert(q.questType);
    if (q.questType == QuestType::Throw || q.questType == QuestType::Break) {
      EXPECT_EQ(Mask(q.highLightType) & Mask(ObjectType::None), 0u) << q.QuestID;
    }
  }
  EXPECT_EQ(used, (std::set<QuestType>{QuestType::Other, QuestType::Throw, QuestType::Break,
                                       QuestType::ThrowAtDoduze, QuestType::MakeDoduzeAngry}));
}

// A level-up every three or four quests along the whole chain. A level-up popup closed while the
// chest quest is current counts for the chest, so the quest before the chest must not level up.
TEST_F(QuestChainTest, XpLevelsThePlayerUpEveryThreeOrFourQuests) {
  LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
  const GameData* data = FindObjectOfType<GameData>();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->_listXPRequired.size(), 5u);
  const auto required = [data](int level) {
    return level > 5 ? 150 : data->_listXPRequired[static_cast<size_t>(level - 1)];
  };
  const int chest = FirstMain(ObjectType::Chest);
  int level = 1, xp = 0, last = -1;
  for (int i = 0; i < 25; ++i) {
    ASSERT_GT(Main(i).xp, 0) << i;
    xp += Main(i).xp;
    if (xp < required(level)) continue;
    xp -= required(level);
    ++level;
    EXPECT_LT(xp, required(level)) << "two levels at once after quest " << i;
    EXPECT_GE(i - last, 3) << "level " << level << " after quest " << i;
    EXPECT_LE(i - last, 4) << "level " << level << " after quest " << i;
    EXPECT_NE(i + 1, chest) << "a level-up popup would complete the chest quest";
    last = i;
  }
  EXPECT_GE(last, 21);
}

TEST_F(QuestChainTest, TheSidePoolStartsWithTheFirstFloorAndDrawsWithinBounds) {
  const QuestData& upstairs = quests_->sideQuestData[0];
  EXPECT_EQ(upstairs.questType, QuestType::Other);
  EXPECT_EQ(upstairs.target, 0);
  std::set<QuestType> used;
  bool drawn = false;
  for (const QuestData& q : quests_->sideQuestData) {
    used.insert(q.questType);
    EXPECT_NE(q.questType, QuestType::MakeDoduzeAngry) << q.QuestID;  // the meter counts main only
    if (q.QuestID != 0) {
      EXPECT_GT(q.target, 0) << q.QuestID;
    }
    if (!q.randomTarget) continue;
    drawn = true;
    EXPECT_GE(q.minTarget, 1) << q.QuestID;
    EXPECT_LE(q.minTarget, q.maxTarget) << q.QuestID;
  }
  EXPECT_TRUE(drawn);
  for (QuestType t :
       {QuestType::Football, QuestType::Basketball, QuestType::Throw, QuestType::Break,
        QuestType::ThrowAtDoduze, QuestType::Mole, QuestType::Mouse})
    EXPECT_TRUE(used.count(t)) << NameOf(t);
}

// Nothing else ends a cut scene: each timeline must close on the signal that hands the screen back.
TEST_F(QuestChainTest, EveryCutSceneIsShortAndEndsOnItsSignal) {
  for (int id = 0; id <= 8; ++id) {
    SCOPED_TRACE(id);
    auto timeline = SceneAssets::Timeline("anim/timelines/cut_scene_" + std::to_string(id));
    ASSERT_NE(timeline, nullptr);
    EXPECT_GE(timeline->duration(), 5.f);
    EXPECT_LE(timeline->duration(), 12.f);
    bool ends = false;
    for (const TimelineTrack& track : timeline->tracks())
      if (track.type == TimelineTrackType::Signal)
        for (const TimelineKey& key : track.keys)
          ends = ends || (key.name == "End" && key.time >= timeline->duration() - 1e-3f);
    EXPECT_TRUE(ends);
  }
}

}  // namespace
}  // namespace hc::test
