// The Zude Ruzev night played from a fresh start: the home screen's chapter 2 chosen by taps,
// cut scene 9, then the night, once left to the burglars and once defended by the scripted player
// through the stick, the view, the action keys and taps.
#include <fstream>
#include <string>
#include <vector>

#include "../engine/services/AdTestSupport.h"
#include "CatDriver.h"
#include "NightBot.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/LocalizationSettings.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/HomeManager.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/CutScene.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/PopupNightOver.h"
#include "game/Components/UI/UIManager.h"
#include "game/Utils/Prefs.h"
#include "scenes/SceneList.h"

namespace hc::test {
namespace {

constexpr const char* kNightSavedKey = "Complete.ZudeRuzev";

// Lines a night logs that are no fault: the ad layer's own (the consent check at its start, the
// medium rectangle shown and hidden with the weapon offer).
const std::vector<std::string> kExpectedLines = {
    "CMP: START :isCMPConsent: True",
    "SHOW MREC ADS",
    "HIDE MREC ADS",
};

class NightRunTest : public AdsTest {
 protected:
  void SetUp() override {
    // The remote configuration answers, with nothing to change.
    std::ofstream(dir / RemoteConfig::kFileName) << "{}\n";
    ManagerAds::ins = nullptr;
    HomeManager::showAppOpenAdsFirst = false;  // a fresh run
    LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
    scenes::RegisterScenes();
    InputDevice::SetScreen(1280, 720, 96);
    SceneManager::LoadScene("Home");
  }
  void TearDown() override {
    bot_.reset();
    driver_.reset();
    ManagerAds::ins = nullptr;
    HomeManager::showAppOpenAdsFirst = false;
  }

  // Frames until `done` holds, closing the ad screens that come up (the app-open ad after the
  // first load) with their buttons once they may be closed.
  bool WaitClosingAds(const std::function<bool()>& done, double limit) {
    return AdvanceUntil(
        [&] {
          if (AdFullScreen* ad = Screen(); ad && ad->closeable())
            if (Transform* close = ad->transform()->Find("Close"))
              CatDriver::TapOn(engine(), *close->gameObject());
          return done();
        },
        limit);
  }

  // The home screen of a fresh save: the bar runs out, chapter 2 is chosen with the arrows and
  // Play is tapped; the house loads and its cat is handed to the scripted player.
  void ChooseTheNight() {
    HomeManager* home = HomeManager::Instance();
    ASSERT_NE(home, nullptr);
    Step();  // its start puts the loading bar up
    ASSERT_TRUE(WaitClosingAds(
        [&] { return !home->LoadingObject->activeSelf() && home->homeObject->activeInHierarchy(); },
        30))
        << "the home screen did not come up";
    for (int tap = 0; tap < 3 && home->selectedChapter != 2; ++tap)
      CatDriver::TapOn(engine(), *home->nextButton->gameObject());
    ASSERT_EQ(home->selectedChapter, 2);
    EXPECT_EQ(home->chapterTitleText->text(), "Zude Ruzev");
    CatDriver::TapOn(engine(), *home->playButton->gameObject());
    ASSERT_TRUE(SceneDataPass::Instance()->IsPlayZudeRuzevMode);
    ASSERT_TRUE(WaitClosingAds(
        [] {
          return SceneManager::GetActiveScene().name() == "Game" && FindObjectOfType<Player>();
        },
        20))
        << "the house did not load";
    Player* cat = FindObjectOfType<Player>();
    driver_ = std::make_unique<CatDriver>(engine(), *cat);
    bot_ = std::make_unique<NightBot>(*driver_);
    QuestManager* quests = QuestManager::Instance();
    ASSERT_TRUE(driver_->WaitUntil([quests] { return quests->started; }, 10));
    ASSERT_EQ(quests->cutSceneID, QuestManager::kZudeRuzevCutScene);
    night_ = quests->listMiniGame.at(3).Get();
    ASSERT_NE(night_, nullptr);
  }

  // Cut scene 9 runs to its end, or is skipped with a tap on its button; the night is on.
  void StartTheNight(bool skip) {
    QuestManager* quests = QuestManager::Instance();
    CutScene* scene = quests->listCutScene.at(QuestManager::kZudeRuzevCutScene).Get();
    ASSERT_NE(scene, nullptr);
    if (skip) {
      driver_->Wait(1.0);
      ASSERT_NE(scene->skipButton.Get(), nullptr);
      driver_->Tap(RectTransform::Of(*scene->skipButton->gameObject())->screenRect().center());
    }
    ASSERT_TRUE(driver_->WaitUntil([this] { return night_->isPlaying; }, skip ? 3 : 20))
        << "the night did not begin";
    ASSERT_TRUE(driver_->cat().CanControl());
  }

  // Every warning and error of the run is on the short list of expected lines.
  void ExpectNoUnexpectedLines() const {
    for (const auto& e : log.entries()) {
      if (e.level < LogLevel::Warning) continue;
      bool listed = false;
      for (const std::string& line : kExpectedLines)
        listed = listed || e.message.find(line) != std::string::npos;
      EXPECT_TRUE(listed) << e.message;
    }
  }
  // The night is over and its cut scene hands the screen over to the night-over popup, with the
  // game standing still under it.
  void ExpectNightOverShown() {
    UIManager* hud = UIManager::Instance();
    const auto* popup = dynamic_cast<const PopupNightOver*>(hud->popupNightOver.Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(
        driver_->WaitUntil([popup] { return popup->gameObject()->activeInHierarchy(); }, 20))
        << "the night-over popup did not come up";
    EXPECT_EQ(Time::timeScale, 0.f);
  }

  std::unique_ptr<CatDriver> driver_;
  std::unique_ptr<NightBot> bot_;
  MiniGame* night_ = nullptr;
};

// A fresh save chooses chapter 2 and skips cut scene 9; the cat does nothing but close the
// special-weapon offers and their ads. The burglars carry five items out before the 180 s are
// up: the night ends by deliveries, cut scene 10 plays, the night is not recorded as survived,
// and the night-over popup comes up.
TEST_F(NightRunTest, LeftToTheBurglarsTheNightIsLostByFiveDeliveries) {
  ASSERT_NO_FATAL_FAILURE(ChooseTheNight());
  ASSERT_NO_FATAL_FAILURE(StartTheNight(true));
  bot_->takeOffers = false;
  ASSERT_TRUE(bot_->WaitOut(*night_, MiniGame::kZudeRuzevPreset.timeLimit + 5)) << bot_->failure;
  const float over = Time::unscaledTime;
  EXPECT_EQ(night_->currentCount, MiniGame::kZudeRuzevPreset.target);
  EXPECT_GT(night_->remainingTime, 0) << "the night ran out of time instead";
  const auto* thieves = dynamic_cast<Thieves*>(night_->listMiniGameObject.at(0).Get());
  ASSERT_NE(thieves, nullptr);
  int stolen = 0;
  for (const Ref<Stuff>& item : thieves->listStuff) stolen += item->IsStealed;
  EXPECT_EQ(stolen, MiniGame::kZudeRuzevPreset.target);
  QuestManager* quests = QuestManager::Instance();
  EXPECT_EQ(quests->cutSceneID, MiniGame::kNightLostCutScene);
  BotTrace("night lost " +
           std::to_string(MiniGame::kZudeRuzevPreset.timeLimit - night_->remainingTime) +
           " s in, at " + std::to_string(over));
  ASSERT_NO_FATAL_FAILURE(ExpectNightOverShown());
  EXPECT_FALSE(PlayerPrefs::HasKey(kNightSavedKey));
  EXPECT_FALSE(Prefs::SAVE_COMPLETE_HOME_ALONE_MODE());
  ExpectNoUnexpectedLines();
}

// A fresh save chooses chapter 2 and watches cut scene 9 to its end; the scripted player takes
// every special-weapon offer and defends the belongings with throws, shots and traps until the 180
// s are up: cut scene 11, the night recorded as survived, the night-over popup.
TEST_F(NightRunTest, DefendedTheNightIsHeldForItsHundredAndEightySeconds) {
  ASSERT_NO_FATAL_FAILURE(ChooseTheNight());
  ASSERT_NO_FATAL_FAILURE(StartTheNight(false));
  ASSERT_TRUE(bot_->Defend(*night_, MiniGame::kZudeRuzevPreset.timeLimit + 60)) << bot_->failure;
  const NightBot::Record& done = bot_->done;
  BotTrace("night over: " + std::to_string(night_->currentCount) + " out; " +
           std::to_string(done.throws) + " throws, " + std::to_string(done.throwHits) + " hits; " +
           std::to_string(done.shots) + " shots, " + std::to_string(done.shotHits) + " hits; " +
           std::to_string(done.trapsLaid) + " traps laid, " + std::to_string(done.trapFalls) +
           " falls; " + std::to_string(done.blowsTaken) + " blows taken");
  EXPECT_LT(night_->currentCount, MiniGame::kZudeRuzevPreset.target);
  EXPECT_EQ(night_->remainingTime, 0);
  EXPECT_EQ(QuestManager::Instance()->cutSceneID, MiniGame::kNightSurvivedCutScene);
  ASSERT_NO_FATAL_FAILURE(ExpectNightOverShown());
  EXPECT_TRUE(PlayerPrefs::HasKey(kNightSavedKey));
  EXPECT_EQ(PlayerPrefs::GetInt(kNightSavedKey), 1);
  // It fought with every means.
  EXPECT_GE(done.throwHits, 1);
  EXPECT_GE(done.shotHits, 1);
  EXPECT_GE(done.trapsLaid, 1);
  ExpectNoUnexpectedLines();
}

}  // namespace
}  // namespace hc::test
