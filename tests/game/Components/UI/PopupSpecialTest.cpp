// The special-weapon offer in the HUD as the Game scene builds it: opened by the ad timer, its
// clip by mode, grab through a rewarded ad, close through the interstitial.
#include <gtest/gtest.h>

#include "../../Ads/AdsGameSupport.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Ui.h"
#include "game/Components/GameManager.h"
#include "game/Components/Player/Player.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/PopupSpecial.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"

namespace hc::test {
namespace {

// Plays the special-weapon offer from its opening to either way out, checking the clip, the weapon
// given to the player and the time scale. Open boots the Game scene with a player registered in
// GameManager and the popup taken from the HUD template. The offer then arrives through the ad
// layer's event or a direct call to the HUD, and both pause the game. Grabbing equips the weapon
// after the rewarded ad, while closing resumes without it and leads to the interstitial.
class PopupSpecialTest : public ManagerAdsTest {
 protected:
  PopupSpecialTest() { RegisterGameComponents(); }

  void Open(bool night = false) {
    Boot("Game", true, [this, night](GameObject&, ManagerAds&) {
      // The mode is set before the HUD is built, so the popup meets it from the start. The same
      // weapon, Gas, then yields "gas_house" or "gas_night".
      SceneDataPass::Instance()->IsPlayZudeRuzevMode = night;
      cat = GameObject::Create("Cat")->AddComponent<Player>();
      GameManager::Instance()->player = cat;
      hud = LoadTemplate("ui/hud")->GetComponent<UIManager>();
      popup = dynamic_cast<PopupSpecial*>(hud->popupSpecial.Get());
    });
    ASSERT_NE(popup, nullptr);
  }
  bool Shown() { return popup->gameObject()->activeSelf(); }

  Player* cat = nullptr;
  UIManager* hud = nullptr;
  PopupSpecial* popup = nullptr;
};

TEST_F(PopupSpecialTest, TheClipComesFromTheHouseListOrInTheNightFromTheNightList) {
  struct Case {
    bool night;
    SpecialType type;
    const char* clip;
  };
  for (const Case& c : {Case{false, SpecialType::Gas, "gas_house"},
                        Case{false, SpecialType::GunElectric, "taser_house"},
                        Case{true, SpecialType::Gas, "gas_night"},
                        Case{true, SpecialType::Beehive, "beehive_night"}}) {
    SCOPED_TRACE(c.clip);
    Open(c.night);
    // The popup is made active before Init picks the clip, and the clip is expected to be playing
    // straight afterwards.
    hud->ToggleUI(UIType::Special, true);
    popup->Init(c.type);
    ASSERT_NE(popup->video->clip(), nullptr);
    EXPECT_EQ(popup->video->clip()->name(), c.clip);
    EXPECT_TRUE(popup->video->isPlaying());
    Destroy(ads->gameObject());
    // Each pass boots a new scene with its own ad layer, so the static pointer to the destroyed
    // one is cleared first.
    ManagerAds::ins = nullptr;
    Step();
  }
}

TEST_F(PopupSpecialTest, TheTimersOfferPausesTheGameAndGrabEquipsTheWeaponAfterTheAd) {
  Open();
  ads->OnSpecialOffer.Invoke(static_cast<int>(SpecialType::Beehive));
  Step(3);  // the string table loads
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Time::timeScale, 0.f);
  EXPECT_EQ(popup->specialType, SpecialType::Beehive);
  EXPECT_EQ(popup->weaponDescription->text(), "Bee Hive\nRelease angry toxic bees!");
  EXPECT_EQ(popup->itemImage->sprite, popup->listItemSprite[1]);

  // Running the timer down to 0 makes the restart visible: after the grab it must be within 5 of
  // the full interval again.
  ads->remainingTime = 0;
  popup->grabButton->Press();
  EXPECT_FALSE(cat->usingSpecialItem) << "nothing before the ad";
  WatchAll();
  EXPECT_TRUE(cat->usingSpecialItem);
  EXPECT_EQ(cat->usingSpecialType, SpecialType::Beehive);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_NEAR(ads->remainingTime, ads->timeShowAds, 5.f) << "the timer started again in full";
}

TEST_F(PopupSpecialTest, ClosingWithoutTheWeaponBringsTheInterstitialAndResumes) {
  Open();
  hud->OpenSpecialOffer(static_cast<int>(SpecialType::Gas));
  Step();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Time::timeScale, 0.f);
  popup->closeButton->Press();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(cat->usingSpecialItem);
  // The game resumes at once on closing, but the interstitial is looked for two frames later.
  Step(2);
  EXPECT_NE(Screen(), nullptr) << "the interstitial is up";
}

}  // namespace
}  // namespace hc::test
