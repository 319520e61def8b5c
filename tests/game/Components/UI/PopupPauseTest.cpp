// The pause popup from its template in the HUD: its buttons and the way home.
#include <gtest/gtest.h>

#include "PopupScenes.h"
#include "game/Components/UI/PopupPause.h"

namespace hc::test {
namespace {

// Opens the pause popup through the HUD's own button and follows its ways out: Esc, another popup
// or the Home scene. Pause loads Game afresh, and the tests then watch which popup is shown and
// what the global time scale is.
class PopupPauseTest : public PopupSceneTest {
 protected:
  PopupPause* Pause() {
    Load("Game");
    EXPECT_TRUE(Press(ui()->pauseButton));
    Step();
    return dynamic_cast<PopupPause*>(ui()->popupPause.Get());
  }
};

TEST_F(PopupPauseTest, TheChapterButtonChangesNothingAndEscResumes) {
  PopupPause* pause = Pause();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(Shown(ui()->popupPause));
  EXPECT_EQ(Time::timeScale, 0.f);
  ASSERT_TRUE(Press(pause->chapterButton));
  Step();
  EXPECT_TRUE(Shown(ui()->popupPause));
  EXPECT_EQ(Time::timeScale, 0.f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");

  InputDevice::PressKey(KeyCode::Escape);
  Step();
  InputDevice::ReleaseKey(KeyCode::Escape);
  EXPECT_FALSE(Shown(ui()->popupPause));
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(PopupPauseTest, SettingsAndSkinsOpenInThePlaceOfThePauseAndTheGameStaysPaused) {
  struct Case {
    // Member pointers let one loop pair a button of the popup with the HUD popup it opens.
    Ref<Button> PopupPause::*button;
    Ref<BasePanel> UIManager::*popup;
  };
  for (const Case& c : {Case{&PopupPause::settingButton, &UIManager::popupSetting},
                        Case{&PopupPause::skinButton, &UIManager::popupShop}}) {
    // The previous case ends paused under another popup, so the scene is loaded again.
    PopupPause* pause = Pause();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(Press(pause->*c.button));
    EXPECT_TRUE(Shown(ui()->*c.popup));
    EXPECT_FALSE(Shown(ui()->popupPause));
    EXPECT_EQ(Time::timeScale, 0.f);
  }
}

TEST_F(PopupPauseTest, HomeResumesTheTimeScaleBeforeTheHomeSceneLoads) {
  PopupPause* pause = Pause();
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(Press(pause->homeButton));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
  // The entry is written while Home is being built, so a scale of 1 there proves the resume came
  // first.
  EXPECT_EQ(journal, Journal{"home at time scale " + std::to_string(1.f)});
}

}  // namespace
}  // namespace hc::test
