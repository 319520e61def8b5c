// The night-over popup from its template in the HUD: both ways out load at normal speed, and
// there is no closing it.
#include <gtest/gtest.h>

#include "PopupScenes.h"
#include "game/Components/UI/PopupNightOver.h"

namespace hc::test {
namespace {

// Loads the game scene, has the HUD bring up the night-over popup and takes it from the HUD's
// popupNightOver. Each button case opens it anew, because the case before has loaded another
// scene, and Esc is then tried against the same pause.
class PopupNightOverTest : public PopupSceneTest {
 protected:
  PopupNightOver* Open() {
    Load("Game");
    ui()->ToggleUI(UIType::CompleteZudeRuzev, true);
    Step();
    return dynamic_cast<PopupNightOver*>(ui()->popupNightOver.Get());
  }
};

TEST_F(PopupNightOverTest, HomeAndContinueLoadTheirScenesAtNormalSpeed) {
  struct Case {
    Ref<Button> PopupNightOver::*button;
    const char* scene;
  };
  for (const Case& c :
       {Case{&PopupNightOver::homeButton, "Home"}, Case{&PopupNightOver::continueButton, "Game"}}) {
    SCOPED_TRACE(c.scene);
    PopupNightOver* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Time::timeScale, 0.f);
    ASSERT_TRUE(Press(popup->*c.button));
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
    EXPECT_EQ(Time::timeScale, 1.f);
  }
  // Of the two scenes only Home writes to the journal, and it does so while being built. The
  // single entry therefore shows that the time scale was back at 1 before Home loaded, not just
  // afterwards.
  EXPECT_EQ(journal, Journal{"home at time scale " + std::to_string(1.f)});
}

TEST_F(PopupNightOverTest, EscLeavesItOpen) {
  ASSERT_NE(Open(), nullptr);
  InputDevice::PressKey(KeyCode::Escape);
  Step();
  InputDevice::ReleaseKey(KeyCode::Escape);
  Step();
  EXPECT_TRUE(Shown(ui()->popupNightOver));
  EXPECT_EQ(Time::timeScale, 0.f);
}

}  // namespace
}  // namespace hc::test
