// The reward popup from its real template under the real HUD, with the ad layer's stand-ins:
// level-up rewards, close and triple claims, the landing of flying fish and keys, the item pool.

#include <gtest/gtest.h>

#include "../../Ads/AdsGameSupport.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/Ui.h"
#include "game/Components/Object/Chest.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/PopupReward.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class PopupRewardTest : public ManagerAdsTest {
 protected:
  PopupRewardTest() {
    RegisterGameComponents();
    LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
  }

  void Start() {
    Boot("Game", true, [this](GameObject&, ManagerAds&) {
      auto* data = GameObject::Create("GameData")->AddComponent<GameData>();
      data->_listXPRequired = {40, 60, 80, 100, 120};
      data->listSprite = {"reward_fish", "reward_key", "reward_item"};
      GameObject* hud = LoadTemplate("ui/hud");
      ui = hud->GetComponent<UIManager>();
      GameObject* popupObject = LoadTemplate("ui/popup_reward", hud->transform()->Find("Popups"));
      popupObject->SetActive(false);
      popup = popupObject->GetComponent<PopupReward>();
      ui->popupReward = popup;
    });
    ASSERT_NE(popup, nullptr);
  }

  // Opens the popup as every reward's source does.
  void Show(RewardTitle title, std::vector<Reward> rewards) {
    ui->ToggleUI(UIType::Reward, true);
    popup->Init(title, rewards);
    Step(2);  // the popup starts (its buttons are wired) and the title's table loads
  }
  bool Shown() const { return popup->gameObject()->activeSelf(); }
  RewardItem* Item(size_t i) const { return popup->listRewardItem.at(i).Get(); }
  // Lets every flying icon land (fish take 1.9 s, keys 1 s, both on real time).
  void Land() { Advance(2.5); }

  UIManager* ui = nullptr;
  PopupReward* popup = nullptr;
};

TEST_F(PopupRewardTest, ALevelUpOpensTheLevelUpRewardAndItsFishLandOnlyWhenTheIconsArrive) {
  struct Case {
    int xp;
    int level;
    int fish;
  };
  Start();
  Advance(0.6);
  // One level, then two at once from level 2 (60 and 80 XP): one item showing 4.
  for (const Case& c : {Case{40, 2, 2}, Case{60 + 80, 4, 4}}) {
    SCOPED_TRACE(c.xp);
    const int fishBefore = Prefs::SAVE_FISH();
    Prefs::SAVE_LEVEL_XP(c.xp);
    Advance(0.6);  // the full bar, then the popup
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(Prefs::SAVE_LEVEL(), c.level);
    EXPECT_EQ(popup->rewardTitle->text(), "LEVEL UP!");
    ASSERT_EQ(popup->listRewardItem.size(), 1u);
    EXPECT_EQ(Item(0)->countText->text(), std::to_string(c.fish));
    EXPECT_EQ(Item(0)->image->sprite, "reward_fish");
    EXPECT_EQ(Item(0)->transform()->parent(), popup->itemParent->transform());

    ASSERT_TRUE(popup->closeButton->Press());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale, 1.f);
    Advance(1.0);
    EXPECT_EQ(ui->flyMoney->flyingIcons(), 1);
    Advance(0.75);
    EXPECT_EQ(Prefs::SAVE_FISH(), fishBefore) << "the fish are still in the air";
    Advance(0.3);
    EXPECT_EQ(Prefs::SAVE_FISH(), fishBefore + c.fish);
  }
}

enum class Ad { Watched, ClosedEarly, NoneReady };
struct TripleCase {
  Ad ad;
  int fish;
};
class TripleRewardTest : public PopupRewardTest,
                         public ::testing::WithParamInterface<TripleCase> {};

TEST_P(TripleRewardTest, TheTripleButtonPaysThreeTimesOnlyForAnAdWatchedToTheEnd) {
  const TripleCase c = GetParam();
  if (c.ad == Ad::NoneReady) AdFill::settings().mode = AdFillMode::None;
  Start();
  Show(RewardTitle::Reward, {Reward(RewardType::Fish, 2, -1)});
  EXPECT_EQ(popup->rewardTitle->text(), "Reward");
  ASSERT_TRUE(popup->tripleButton->Press());
  EXPECT_FALSE(Shown()) << "the popup closes before the ad";
  EXPECT_EQ(Time::timeScale, 1.f);
  if (c.ad == Ad::NoneReady) {
    Step();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(ui->adsNotReady->currentStateName(), "Show");
  } else {
    ASSERT_NE(Screen(), nullptr);
    if (c.ad == Ad::Watched)
      WatchToTheEnd();
    else
      Screen()->Skip();
  }
  Advance(0.5);
  EXPECT_EQ(ui->flyMoney->flyingIcons(), c.fish > 0 ? 1 : 0) << "six fish fly as one icon";
  EXPECT_EQ(Prefs::SAVE_FISH(), 0);
  Land();
  EXPECT_EQ(Prefs::SAVE_FISH(), c.fish);
}

INSTANTIATE_TEST_SUITE_P(ByAd, TripleRewardTest,
                         ::testing::Values(TripleCase{Ad::Watched, 6},
                                           TripleCase{Ad::ClosedEarly, 0},
                                           TripleCase{Ad::NoneReady, 0}));

TEST_F(PopupRewardTest, RewardsInARowReuseThePooledItemsAndEachTypeClaimsItsOwnWay) {
  Start();
  Show(RewardTitle::Reward, {Reward(RewardType::Key, 1, -1), Reward(RewardType::Item, 0, 4)});
  ASSERT_EQ(popup->listRewardItem.size(), 2u);
  RewardItem* first = Item(0);
  RewardItem* second = Item(1);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->image->sprite, "reward_key");
  EXPECT_EQ(first->countText->text(), "1");
  EXPECT_EQ(second->image->sprite, "reward_item");
  EXPECT_EQ(second->countText->text(), "") << "an amount of 0 shows no number";

  ASSERT_TRUE(popup->closeButton->Press());
  EXPECT_TRUE(Prefs::GET_UNLOCK_ITEM(4)) << "items unlock at once";
  EXPECT_EQ(Prefs::SAVE_KEY(), 0);
  Advance(1.1);
  EXPECT_EQ(Prefs::SAVE_KEY(), 1);

  // The next popup takes the last item returned back out of the pool; the other stays parked.
  Show(RewardTitle::Levelup, {Reward(RewardType::Fish, 2, -1)});
  ASSERT_EQ(popup->listRewardItem.size(), 2u);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(second->countText->text(), "2");
  EXPECT_EQ(second->image->sprite, "reward_fish");
  EXPECT_EQ(second->transform()->parent(), popup->itemParent->transform());
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), popup->itemPoolManager->transform());
  EXPECT_EQ(popup->rewardTitle->text(), "LEVEL UP!");

  // An item parked already is not parked twice: three rewards get three different items.
  Show(RewardTitle::Reward, std::vector<Reward>(3, Reward(RewardType::Fish, 2, -1)));
  ASSERT_EQ(popup->listRewardItem.size(), 3u);
  EXPECT_EQ(Item(0), first);
  EXPECT_EQ(Item(1), second);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Item(i)->gameObject()->activeSelf()) << i;
    EXPECT_EQ(Item(i)->transform()->parent(), popup->itemParent->transform()) << i;
  }
}

// A chest's lid opens over a second, then the chest goes and the popup offers its 2 fish. Claiming
// them, by closing or by a watched triple ad, reports the main quest when it is about exactly the
// chest, before the fish fly; a quest about the chest among other things is not reported.
enum class Claim { Close, Triple };
struct ChestCase {
  Claim claim;
  std::vector<const char*> mask;
  int reported;
  int fish;
};
class ChestRewardTest : public PopupRewardTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestRewardTest, AChestsRewardCountsForTheChestQuestWhenClaimed) {
  const ChestCase c = GetParam();
  Start();
  Advance(0.6);  // the boot's pause is over
  // A returning player's visit: the quests start without the opening cut scene.
  Prefs::CURRENT_MAIN_QUEST(18);
  auto* quests = GameObject::Create("Quests")->AddComponent<QuestManager>();
  Step();
  quests->currentQuestData.target = 2;
  ObjectTypeMask mask = 0;
  for (const char* name : c.mask)
    for (const auto& e : EnumNames<ObjectType>::table)
      if (std::string(e.name) == name) mask |= Mask(e.value);
  quests->currentQuestData.highLightType = static_cast<ObjectType>(mask);
  GameObject* chestObject = LoadTemplate("props/chest");
  chestObject->GetComponent<Chest>()->Open();
  Advance(0.9);
  EXPECT_TRUE(chestObject->activeSelf()) << "the lid is still opening";
  EXPECT_FALSE(Shown());
  Advance(0.2);
  EXPECT_FALSE(chestObject->activeSelf());
  ASSERT_TRUE(Shown());
  ASSERT_EQ(popup->listReward.size(), 1u);
  EXPECT_EQ(popup->listReward[0].type, RewardType::Fish);
  EXPECT_EQ(popup->listReward[0].amount, 2);
  Step(2);
  if (c.claim == Claim::Close) {
    ASSERT_TRUE(popup->closeButton->Press());
  } else {
    ASSERT_TRUE(popup->tripleButton->Press());
    EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), 0) << "nothing counts before the ad has paid";
    ASSERT_NE(Screen(), nullptr);
    WatchToTheEnd();
  }
  EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), c.reported);
  EXPECT_EQ(Prefs::SAVE_FISH(), 0);
  Land();
  EXPECT_EQ(Prefs::SAVE_FISH(), c.fish);
}

INSTANTIATE_TEST_SUITE_P(ByClaim, ChestRewardTest,
                         ::testing::Values(ChestCase{Claim::Close, {"Chest"}, 1, 2},
                                           ChestCase{Claim::Triple, {"Chest"}, 1, 6},
                                           ChestCase{Claim::Close, {"Chest", "Key"}, 0, 2},
                                           ChestCase{Claim::Triple, {"Key"}, 0, 6}));

}  // namespace
}  // namespace hc::test
