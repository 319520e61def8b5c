// The gameplay scene's calls into the ad layer: the ad timer and the banner at start, the HUD's
// notice and hint, and the cat's fall holding the timer.
#include <gtest/gtest.h>

#include "../Ads/AdsGameSupport.h"
#include "engine/ui/Ui.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/Player.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"

namespace hc::test {
namespace {

// "Game" with the ad layer, a GameManager, a HUD whose notice is the fixture's, and a vase to
// highlight.
class GameAdsTest : public ManagerAdsTest {
 protected:
  void Start(bool showBanner) {
    RegisterGameComponents();
    Boot("Game", true, [this, showBanner](GameObject&, ManagerAds& a) {
      a.showBanner = showBanner;
      game = GameObject::Create("Game Manager")->AddComponent<GameManager>();
      RectTransform* canvas = RectTransform::Create("HUD");
      canvas->gameObject()->AddComponent<Canvas>();
      ui = canvas->gameObject()->AddComponent<UIManager>();
      ui->adsNotReady = a.hudAdsNotReady;
      RectTransform::Create("Objective", RectTransform::Create("Gameplay", canvas));
      vase = GameObject::Create("Vase")->AddComponent<LoadableObject>();
      vase->type = ObjectType::Vase;
      game->listInteractableObjectInGame.emplace_back(vase);
    });
  }
  GameManager* game = nullptr;
  UIManager* ui = nullptr;
  LoadableObject* vase = nullptr;
};

TEST_F(GameAdsTest, TheGameStartsTheAdTimerInFullAndTheBannerOnlyWithShowBanner) {
  for (bool showBanner : {false, true}) {
    SCOPED_TRACE(showBanner);
    Start(showBanner);  // Boot runs 2 s
    EXPECT_NEAR(ads->remainingTime, ads->timeShowAds - 2.f, 1.01f);
    EXPECT_EQ(ads->bannerView != nullptr, showBanner);
    EXPECT_EQ(ads->hudAdsNotReady.Get(), ui->adsNotReady.Get());
    ManagerAds::ins = nullptr;  // the next row brings its own
    Destroy(ads->gameObject());
    Step();
  }
}

TEST_F(GameAdsTest, TheHintPaysOutInMarkersOverTheQuestsKind) {
  struct Case {
    int highLightType;
    size_t markers;
  };
  Start(true);
  for (const Case& c : {Case{UIManager::kHighLightNone, 0}, Case{int(ObjectType::Vase), 1}}) {
    SCOPED_TRACE(c.highLightType);
    game->RemoveAllHighlight();
    ui->ShowHint(c.highLightType);
    ASSERT_NE(Screen(), nullptr) << "the rewarded ad is up";
    EXPECT_TRUE(game->listPrism.empty()) << "nothing before the reward";
    WatchAll();
    ASSERT_EQ(game->listPrism.size(), c.markers);
    if (c.markers) {
      EXPECT_EQ(game->listPrism[0]->followTransform.Get(), vase->transform());
    }
    Advance(2.0);  // the next rewarded ad loads
  }
}

TEST_F(GameAdsTest, WithNoAdTheHintPlaysTheHudsNoticeAndPutsNoMarkers) {
  AdFill::settings().mode = AdFillMode::None;
  Start(true);
  ui->ShowHint(int(ObjectType::Vase));
  Step();
  EXPECT_EQ(hud->currentStateName(), "Show");
  Advance(10.0);
  EXPECT_TRUE(game->listPrism.empty());
}

TEST_F(GameAdsTest, TheCatsFallHoldsTheAdTimerAndResumesItWhereItStood) {
  Start(true);
  Player* cat = GameObject::Create("Cat")->AddComponent<Player>();
  Step();
  const float before = ads->remainingTime;
  cat->DealDmg();
  Advance(2.9);  // the fall lasts 3 s of real time
  EXPECT_FLOAT_EQ(ads->remainingTime, before);
  Advance(3.05);
  EXPECT_NEAR(ads->remainingTime, before - 3.f, 1.01f) << "counting again after the fall";
}

}  // namespace
}  // namespace hc::test
