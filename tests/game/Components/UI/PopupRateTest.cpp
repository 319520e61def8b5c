// The rate popup from its template in the HUD: the stars, the confirm button, the stored rating
// and the store page.
#include <gtest/gtest.h>

#include "PopupScenes.h"
#include "engine/platform/UriOpener.h"
#include "game/Components/UI/PopupRate.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class PopupRateTest : public PopupSceneTest {
 protected:
  PopupRateTest() {
    // Whatever the opener would start is recorded, never run.
    previous_ = UriOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv.back());
      return true;
    });
  }
  ~PopupRateTest() override { UriOpener::SetLauncher(std::move(previous_)); }

  PopupRate* Open() {
    Load("Game");
    ui()->ToggleUI(UIType::Rate, true);
    Step();
    return dynamic_cast<PopupRate*>(ui()->popupRate.Get());
  }
  static int LitStars(PopupRate* p) {
    int lit = 0;
    for (const auto& star : p->listLightStar) lit += star->activeSelf() ? 1 : 0;
    return lit;
  }
  static bool RateUsShown(PopupRate* p) { return p->RateUsButton->gameObject()->activeSelf(); }
  bool StorePageAsked() const { return log.Contains("market://details?id=com.housecat.game"); }

  std::vector<std::string> launched;

 private:
  UriOpener::Launcher previous_;
};

TEST_F(PopupRateTest, TheConfirmButtonWaitsForAStarAndTheChoiceOutlastsAReopening) {
  PopupRate* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->listLowerStarButton.size(), 4u);
  ASSERT_EQ(popup->listLightStar.size(), 5u);
  EXPECT_FALSE(RateUsShown(popup));
  EXPECT_EQ(LitStars(popup), 0);
  ASSERT_TRUE(Press(popup->listLowerStarButton[1]));
  EXPECT_TRUE(RateUsShown(popup));
  EXPECT_EQ(LitStars(popup), 2);
  EXPECT_FALSE(popup->_5star);
  ASSERT_TRUE(Press(popup->FiveStarButton));
  EXPECT_EQ(LitStars(popup), 5);
  EXPECT_TRUE(popup->_5star);
  ASSERT_TRUE(Press(popup->listLowerStarButton[0]));
  EXPECT_EQ(LitStars(popup), 1);

  // Closed without confirming: nothing is stored, and the choice is still there next time.
  ASSERT_TRUE(Press(popup->closeButton));
  EXPECT_FALSE(Prefs::SAVE_RATE());
  EXPECT_EQ(Time::timeScale, 1.f);
  ui()->ToggleUI(UIType::Rate, true);
  Step();
  EXPECT_TRUE(RateUsShown(popup));
  EXPECT_EQ(LitStars(popup), 1);
}

TEST_F(PopupRateTest, AnyConfirmedRatingIsStoredAndOnlyFiveStarsAskForTheStorePage) {
  struct Case {
    int lowerStar;  // -1: the five-star button
    bool storePage;
  };
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{-1, true}}) {
    SCOPED_TRACE(c.lowerStar);
    Prefs::SAVE_RATE(false);
    log.Clear();
    PopupRate* popup = Open();
    ASSERT_TRUE(Press(c.lowerStar < 0
                          ? popup->FiveStarButton
                          : popup->listLowerStarButton[static_cast<size_t>(c.lowerStar)]));
    ASSERT_TRUE(Press(popup->RateUsButton));
    EXPECT_TRUE(Prefs::SAVE_RATE());
    EXPECT_FALSE(Shown(ui()->popupRate));
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(StorePageAsked(), c.storePage);
    // The desktop has no store: it says so once, and starts nothing else instead.
    EXPECT_EQ(log.Contains(LogLevel::Info, "no app store is available"), c.storePage);
    EXPECT_TRUE(launched.empty());
  }
}

}  // namespace
}  // namespace hc::test
