// The HUD as the Game scene builds it (the real template), driven through its buttons, the saved
// values and ToggleUI.

#include <gtest/gtest.h>

#include <map>

#include "EngineFixture.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Ui.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/BlackBG.h"
#include "game/Components/UI/Reward.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// The reward popup's place in the HUD: it records what the HUD hands it.
class RecordingRewardPopup : public BasePanel, public IRewardPopup {
 public:
  struct Shown {
    RewardTitle title;
    std::vector<Reward> rewards;
  };
  // Holds one entry per Init call, so its size tells how often the HUD asked for a reward popup
  // and not merely whether one is on screen.
  std::vector<Shown> shown;
  // The rewards come in by reference and are copied into the entry, so a test can still read them
  // after the caller's list is gone.
  void Init(RewardTitle title, const std::vector<Reward>& rewards) override {
    shown.push_back({title, rewards});
  }
};

class UIManagerTest : public EngineTest {
 protected:
  // Build makes one panel for each type listed here and looks up its slot, so a type added to this
  // list also needs an entry in Slot's map.
  static constexpr UIType kAll[] = {
      UIType::Reward, UIType::Pause,   UIType::Rate,    UIType::Special,
      UIType::Shop,   UIType::Setting, UIType::NewMode, UIType::CompleteZudeRuzev};

  UIManagerTest() {
    RegisterGameComponents();
    Time::timeScale = 1.f;
    // The XP needed to leave each level, starting with level 1: 40 takes level 1 to 2, 60 takes 2
    // to 3, 80 takes 3 to 4. The level tests below rest on these numbers.
    GameObject::Create("GameData")->AddComponent<GameData>()->_listXPRequired = {40, 60, 80, 100,
                                                                                 120};
  }

  // The HUD from its template, with a plain panel in every popup slot unless told otherwise.
  void Build(bool withPopups = true) {
    // LoadTemplate is given the real HUD, so a renamed child or an unset field in the template
    // shows up here or in the tests that use it.
    hud = LoadTemplate("ui/hud");
    ASSERT_NE(hud, nullptr);
    ui = hud->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    if (withPopups) {
      auto* parent = RectTransform::Of(*hud->transform()->Find("Popups")->gameObject());
      for (UIType type : kAll) {
        RectTransform* rt = RectTransform::Create("Popup", parent);
        // The Reward slot gets the recording popup, because levelling up hands its rewards to
        // whatever sits there. The other slots need only something that can be shown and hidden.
        BasePanel* panel = type == UIType::Reward
                               ? rt->gameObject()->AddComponent<RecordingRewardPopup>()
                               : rt->gameObject()->AddComponent<BasePanel>();
        panel->type = type;
        // Popups start closed. Shown reads activeSelf, so a panel left active here would count as
        // open before a test has touched it.
        rt->gameObject()->SetActive(false);
        // Slot returns a reference to the UIManager's own field, so this assignment plugs the
        // panel into the HUD. It comes before the Step below, so the slots are filled when Start
        // runs.
        Slot(type) = panel;
      }
    }
    Step();  // Start: buttons wired, saved values drawn
  }

  // Maps a type to the address of the matching field in ui, which must be set before the call. The
  // map is rebuilt on each call, so it follows the current ui, and at() throws for a type without
  // an entry.
  Ref<BasePanel>& Slot(UIType type) {
    std::map<UIType, Ref<BasePanel>*> slots = {
        {UIType::Reward, &ui->popupReward},   {UIType::Pause, &ui->popupPause},
        {UIType::Rate, &ui->popupRate},       {UIType::Special, &ui->popupSpecial},
        {UIType::Shop, &ui->popupShop},       {UIType::Setting, &ui->popupSetting},
        {UIType::NewMode, &ui->popupNewMode}, {UIType::CompleteZudeRuzev, &ui->popupNightOver}};
    return *slots.at(type);
  }
  bool Shown(UIType type) { return Slot(type)->gameObject()->activeSelf(); }
  // The slot is typed as BasePanel, so the cast gets back to the recorded calls. It yields null if
  // the slot is empty or holds another kind of panel.
  RecordingRewardPopup* reward() {
    return dynamic_cast<RecordingRewardPopup*>(ui->popupReward.Get());
  }
  // The XP bar shows progress by its width, so the tests read the x of its size.
  float FillWidth() { return ui->fill->sizeDelta().x; }

  GameObject* hud = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, EachPopupPausesWhileOpenAndResumesWhenClosed) {
  Build();
  // Shop and Setting are left out because they open over the pause and have a test of their own.
  // Closing a popup puts the time scale back to 1, so each pass starts from a running game.
  for (UIType type : {UIType::Reward, UIType::Pause, UIType::Rate, UIType::Special, UIType::NewMode,
                      UIType::CompleteZudeRuzev}) {
    ui->ToggleUI(type, true);
    EXPECT_TRUE(Shown(type)) << static_cast<int>(type);
    EXPECT_EQ(Time::timeScale, 0.f) << static_cast<int>(type);
    ui->ToggleUI(type, false);
    EXPECT_FALSE(Shown(type)) << static_cast<int>(type);
    EXPECT_EQ(Time::timeScale, 1.f) << static_cast<int>(type);
  }
  // These calls go straight to ToggleUI and not through Shown, since Slot would throw for a type
  // outside its map.
  ui->ToggleUI(static_cast<UIType>(8), true);  // not a popup: nothing happens
  ui->ToggleUI(static_cast<UIType>(-1), true);
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(UIManagerTest, TheShopOpenedFromThePauseStandsInForItAndClosingItResumesPlay) {
  Build();
  // The second pass can press pause again because the first one ended with both panels closed and
  // time running.
  for (UIType over : {UIType::Shop, UIType::Setting}) {
    ASSERT_TRUE(ui->pauseButton->Press());
    EXPECT_TRUE(Shown(UIType::Pause));
    EXPECT_EQ(Time::timeScale, 0.f);

    ui->ToggleUI(over, true);
    EXPECT_TRUE(Shown(over));
    EXPECT_FALSE(Shown(UIType::Pause));
    EXPECT_EQ(Time::timeScale, 0.f);  // still paused under the shop

    ui->ToggleUI(over, false);
    EXPECT_FALSE(Shown(over));
    EXPECT_FALSE(Shown(UIType::Pause));  // the pause is not reopened
    EXPECT_EQ(Time::timeScale, 1.f);
  }
}

TEST_F(UIManagerTest, WithoutAPausePopupTheShopOnlyShowsAndNothingCanFreezeTheGame) {
  Build();
  // Cleared only after Build, when the pause button is already wired, so the missing popup is met
  // at the press and not at Start.
  ui->popupPause = nullptr;
  ui->ToggleUI(UIType::Shop, true);
  EXPECT_TRUE(Shown(UIType::Shop));
  EXPECT_EQ(Time::timeScale, 1.f);
  ui->ToggleUI(UIType::Shop, false);
  EXPECT_FALSE(Shown(UIType::Shop));

  // The pause button and Esc would stop time with nothing on screen to resume it.
  ui->pauseButton->Press();
  InputDevice::PressKey(KeyCode::Escape);
  Step();
  InputDevice::ReleaseKey(KeyCode::Escape);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no pause popup"));
}

TEST_F(UIManagerTest, AnEmptySlotLogsAndChangesNothing) {
  Build(false);
  // Build(false) leaves the slots as the template has them, so this one is emptied by hand to be
  // sure of the case.
  ui->popupSpecial = nullptr;
  ui->ToggleUI(UIType::Special, true);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no popup for Special"));
}

TEST_F(UIManagerTest, EscOpensThePauseAndClosesWhateverPopupIsOpen) {
  Build();
  // One frame with the key down and one with it up, so that the next call is a new press and not
  // the same key still held.
  auto esc = [this] {
    InputDevice::PressKey(KeyCode::Escape);
    Step();
    InputDevice::ReleaseKey(KeyCode::Escape);
    Step();
  };
  esc();
  EXPECT_TRUE(Shown(UIType::Pause));
  EXPECT_EQ(Time::timeScale, 0.f);
  esc();
  EXPECT_FALSE(Shown(UIType::Pause));
  EXPECT_EQ(Time::timeScale, 1.f);

  ui->pauseButton->Press();
  // Opening the settings hides the pause, so a single Esc is enough to get back to play: there is
  // no pause left underneath to close.
  ui->ToggleUI(UIType::Setting, true);
  esc();  // closes the settings, which resumes
  EXPECT_FALSE(Shown(UIType::Setting));
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(UIManagerTest, AtStartTheBarGrowsToTheSavedFractionOverHalfASecond) {
  // Written before Build, because the bar takes its first target from the saved value when the HUD
  // starts.
  Prefs::SAVE_LEVEL_XP(20);  // half of level 1's 40
  Build();
  // The width runs in a straight line from minSizeFill when empty to maxSizeFill when full. 20 of
  // 40 XP is 0.5, which is the midpoint of the two.
  const float half = ui->minSizeFill + 0.5f * (ui->maxSizeFill - ui->minSizeFill);
  EXPECT_FLOAT_EQ(FillWidth(), ui->minSizeFill);
  // Midway only the bounds are checked, so the test doesn't depend on the easing curve. The next
  // advance brings the total to 0.55 s, just past the half second.
  Advance(0.25);
  EXPECT_GT(FillWidth(), ui->minSizeFill);
  EXPECT_LT(FillWidth(), half);
  Advance(0.3);
  EXPECT_FLOAT_EQ(FillWidth(), half);
  EXPECT_FLOAT_EQ(ui->fill->sizeDelta().y, ui->xpProcessHeight);
}

TEST_F(UIManagerTest, CountersPopAndThenShowTheSavedValue) {
  Prefs::SAVE_FISH(7);
  Build();
  Advance(0.5);
  EXPECT_EQ(ui->fishText->text(), "7");
  // The pop in numbers: at 0.1 s the text is still 7 and the scale above 1.1, by 0.25 s the text
  // is 12, and by 0.55 s the scale is back to 1.
  Prefs::SAVE_FISH(12);
  Advance(0.1);
  EXPECT_EQ(ui->fishText->text(), "7");  // written at the top of the pop
  EXPECT_GT(ui->fishText->transform()->localScale().x, 1.1f);
  Advance(0.15);
  EXPECT_EQ(ui->fishText->text(), "12");
  Advance(0.3);
  EXPECT_FLOAT_EQ(ui->fishText->transform()->localScale().x, 1.f);

  // A second change during a pop keeps the newest value.
  Prefs::SAVE_KEY(1);
  Advance(0.05);
  Prefs::SAVE_KEY(2);
  Advance(0.6);
  EXPECT_EQ(ui->keyText->text(), "2");
}

TEST_F(UIManagerTest, AGainOfExactlyTheRequirementGivesOneLevelAndTwoFish) {
  Build();
  // Lets the half-second fill from Start finish, so that any movement of the bar from here on
  // comes from the gain.
  Advance(0.6);
  Prefs::SAVE_LEVEL_XP(40);
  // Level and XP are already settled when the setter returns, with no frame in between: 40 - 40
  // leaves 0 XP at level 2. The bar and the popup only play out what is already saved.
  EXPECT_EQ(Prefs::SAVE_LEVEL(), 2);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), 0);
  Advance(0.1);
  EXPECT_TRUE(reward()->shown.empty());  // the full bar plays first
  EXPECT_GT(FillWidth(), ui->minSizeFill);
  Advance(0.15);
  ASSERT_EQ(reward()->shown.size(), 1u);
  EXPECT_EQ(reward()->shown[0].title, RewardTitle::Levelup);
  EXPECT_EQ(reward()->shown[0].rewards, std::vector<Reward>{Reward(RewardType::Fish, 2, -1)});
  EXPECT_TRUE(Shown(UIType::Reward));
  EXPECT_EQ(Time::timeScale, 0.f);
  // Time is stopped by the popup, and a further second must not bring a second one.
  Advance(1.0);
  EXPECT_EQ(reward()->shown.size(), 1u);
  EXPECT_EQ(ui->levelText->text(), "2");  // the pop runs on game time, so it ended before
}

TEST_F(UIManagerTest, AGainOfThreeRequirementsIsOneSequenceWithOneRewardAndTheRemainder) {
  Build();
  Advance(0.6);
  // The gain is 190: less 40 is 150 at level 2, less 60 is 90 at level 3, less 80 is 10 at level
  // 4, where 10 is short of 100 and the climb stops.
  Prefs::SAVE_LEVEL_XP(40 + 60 + 80 + 10);
  EXPECT_EQ(Prefs::SAVE_LEVEL(), 4);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), 10);
  Advance(0.5);  // three full-bar passes of 0.2 s
  EXPECT_TRUE(reward()->shown.empty());
  // Now 0.7 s in, past the 0.6 s the three passes take. Three levels at two fish each come as one
  // reward of 6, not as three popups.
  Advance(0.2);
  ASSERT_EQ(reward()->shown.size(), 1u);
  EXPECT_EQ(reward()->shown[0].rewards, std::vector<Reward>{Reward(RewardType::Fish, 6, -1)});

  // The new level's bar waits under the popup, then fills to 10 of level 4's 100.
  Advance(1.0);
  EXPECT_FLOAT_EQ(FillWidth(), ui->minSizeFill);
  ui->ToggleUI(UIType::Reward, false);
  Advance(0.6);
  EXPECT_FLOAT_EQ(FillWidth(), ui->FillWidth(10, 100));
  EXPECT_EQ(reward()->shown.size(), 1u);
  EXPECT_EQ(Prefs::SAVE_LEVEL(), 4);
}

TEST_F(UIManagerTest, AGainDuringTheFullBarKeepsTheLevelsOwed) {
  Build();
  Advance(0.6);
  Prefs::SAVE_LEVEL_XP(40);  // level 2
  Advance(0.05);
  // The setter takes the new total and not the gain, so the 60 is added to what is saved. At 0.05
  // s the first 0.2 s pass is still running, and the two levels end up in one reward of 4 fish.
  Prefs::SAVE_LEVEL_XP(Prefs::SAVE_LEVEL_XP() + 60);  // level 3 before the first reward
  Advance(0.6);
  ASSERT_EQ(reward()->shown.size(), 1u);
  EXPECT_EQ(reward()->shown[0].rewards[0].amount, 4);
  EXPECT_EQ(Prefs::SAVE_LEVEL(), 3);
}

TEST_F(UIManagerTest, TheSideQuestToggleFoldsAndUnfoldsTheList) {
  Build();
  // Kept as a pointer because folding only deactivates the list, and the same object is checked
  // again after unfolding.
  GameObject* list = ui->sideQuestObject.Get();
  ASSERT_TRUE(ui->hideSideQuestButton->Press());
  // The flag flips at the press, while the list is only required to be gone once the fold has had
  // 0.6 s to play.
  EXPECT_FALSE(ui->isShowingSideQuest);
  Advance(0.6);
  EXPECT_FALSE(list->activeSelf());
  EXPECT_NEAR(ui->hideSideQuestButton->transform()->localEulerAngles().z, 180.f, 0.1f);

  ASSERT_TRUE(ui->hideSideQuestButton->Press());
  // Unfolding goes the other way round: the list is active at once and then grows back to full
  // scale.
  EXPECT_TRUE(list->activeSelf());
  Advance(0.8);
  EXPECT_FLOAT_EQ(list->transform()->localScale().x, 1.f);
  EXPECT_NEAR(ui->hideSideQuestButton->transform()->localEulerAngles().z, 0.f, 0.1f);
  EXPECT_TRUE(ui->isShowingSideQuest);
}

TEST_F(UIManagerTest, ThePopupOpensOnUnscaledTimeAndItsCloseButtonGoesThroughToggleUI) {
  Build();
  BasePanel* pause = ui->popupPause.Get();
  RectTransform* body = RectTransform::Create("Body", RectTransform::Of(*pause->gameObject()));
  RectTransform* close = RectTransform::Create("Close", RectTransform::Of(*pause->gameObject()));
  close->gameObject()->AddComponent<Image>();
  // Both parts must be in place before the pause opens, since opening starts the body at
  // kOpenFromScale and the close button has to answer afterwards.
  pause->main = body->transform();
  pause->closeButton = close->gameObject()->AddComponent<Button>();
  ui->pauseButton->Press();
  EXPECT_FLOAT_EQ(body->transform()->localScale().x, BasePanel::kOpenFromScale);
  Advance(0.5);  // at time scale 0
  EXPECT_NEAR(body->transform()->localScale().x, 1.f, 1e-4f);
  ASSERT_TRUE(pause->closeButton->Press());
  EXPECT_FALSE(Shown(UIType::Pause));
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(UIManagerTest, TheBannerAndTheFadePlayTheirControllersOnTheTemplatesParts) {
  Build();
  // The banner is shown and hidden through the parent of its text, so that parent is what the test
  // watches.
  GameObject* panel = ui->objectiveContent->transform()->parent()->gameObject();
  ui->PlayObjective("Climb onto the fridge");
  EXPECT_EQ(ui->objectiveContent->text(), "Climb onto the fridge");
  Advance(0.5);
  EXPECT_TRUE(panel->activeSelf());
  Advance(3.0);
  EXPECT_FALSE(panel->activeSelf());

  auto* black = hud->GetComponentInChildren<BlackBG>();
  ASSERT_NE(black, nullptr);
  int stopped = 0;
  black->OnStopBlackAction = [&] { ++stopped; };
  // The stop callback is set before the fade starts. It must not have run at 0.5 s and must have
  // run exactly once by 1.2 s.
  black->PlayBlackBG();
  Advance(0.5);
  EXPECT_EQ(stopped, 0);
  Advance(0.7);
  EXPECT_EQ(stopped, 1);
}

// The ads-not-ready notice answers an ad button of a popup (the pause shop, the special offer):
// it is drawn after the black fade, the popups and the flying icons, as the HUD's last child.
TEST_F(UIManagerTest, TheAdsNotReadyNoticeIsDrawnOverThePopupsAndTheFade) {
  Build();
  Transform* root = hud->transform();
  Transform* notice = root->Find("AdsNotReady");
  ASSERT_NE(notice, nullptr);
  for (const char* under : {"BlackBG", "Popups", "FlyMoney"}) {
    SCOPED_TRACE(under);
    ASSERT_NE(root->Find(under), nullptr);
    EXPECT_GT(notice->GetSiblingIndex(), root->Find(under)->GetSiblingIndex());
  }
  // Being last is stricter than the three comparisons above: it also fails when a new child is put
  // after the notice in the template.
  EXPECT_EQ(notice->GetSiblingIndex(), root->childCount() - 1);
}

}  // namespace
}  // namespace hc::test
