// The home scene as its file builds it: the loading bar on fixed steps, the chapter picker, Play
// handing the chapter to the gameplay scene, the titles in the current language.
#include <gtest/gtest.h>

#include "../../engine/services/AdTestSupport.h"
#include "EngineFixture.h"
#include "GameStrings.h"
#include "ReturningPlayer.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/Ui.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/HomeManager.h"
#include "game/Components/SceneDataPass.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// The stand-in ad networks answer with `fill`: by default nothing fills, so no app-open ad holds
// the bar.
class HomeManagerTest : public AdsTest {
 protected:
  void SetUp() override {
    AdFill::settings().mode = fill;
    ManagerAds::ins = nullptr;
    HomeManager::showAppOpenAdsFirst = false;  // a fresh run
    DeviceLanguage::SetOverride(SystemLanguage::English);
    LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
    RegisterGameComponents();
    // The gameplay scene's contents do not matter here: one marker object.
    SceneManager::RegisterScene("Game", 1, [](Scene&) { GameObject::Create("Game Marker"); });
    ReturningPlayer{.fish = 12, .keys = 3}.Save();
    SceneManager::RegisterScene(
        "Home", 0, [](Scene&) { LoadSceneFile(AssetDirectory::Get() / "scenes/Home.json"); });
    SceneManager::LoadScene("Home");
    home = HomeManager::Instance();
  }
  void TearDown() override {
    DeviceLanguage::SetOverride(std::optional<SystemLanguage>{});
    HomeManager::showAppOpenAdsFirst = false;
    ManagerAds::ins = nullptr;
  }
  // One frame holding exactly one fixed step.
  void FixedStep() { engine().Frame(Time::fixedDeltaTime); }
  // Starts the scene and runs the loading bar out, one fixed step a frame; returns how many steps
  // the bar took.
  int FinishLoading() {
    Step();
    int steps = 0;
    while (home->LoadingObject->activeSelf() && steps < 1000) {
      FixedStep();
      ++steps;
    }
    return steps;
  }
  std::string Title() const { return home->chapterTitleText->text(); }

  HomeManager* home = nullptr;
  AdFillMode fill = AdFillMode::None;
};

// Ads fill: the first load ends in the app-open placement.
class HomeAdsTest : public HomeManagerTest {
 protected:
  void SetUp() override {
    fill = AdFillMode::Fill;
    HomeManagerTest::SetUp();
  }
};

TEST_F(HomeAdsTest, TheFirstLoadEndsInTheAppOpenAdAndLaterLoadsGoStraightHome) {
  ManagerAds* ads = ManagerAds::ins.Get();
  ASSERT_NE(ads, nullptr) << "the home scene brings the ad layer";
  Step();
  for (int i = 0; i < 420 && !Screen(); ++i) FixedStep();  // the 8 s bar
  ASSERT_NE(Screen(), nullptr) << "the app-open placement is up";
  EXPECT_NEAR(Time::time, HomeManager::kFirstLoadSeconds, 0.05f);
  EXPECT_TRUE(home->LoadingObject->activeSelf()) << "the bar stays under the ad";
  EXPECT_FALSE(home->homeObject->activeSelf());
  EXPECT_FALSE(HomeManager::showAppOpenAdsFirst);
  WatchToTheEnd();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_FALSE(home->LoadingObject->activeSelf());
  EXPECT_TRUE(home->homeObject->activeSelf());
  EXPECT_TRUE(ManagerAds::showAppOpenAdsFirst) << "one flag for the home screen and the ads";

  // Home again (the ad layer survives, the scene's second one goes): 3 s and no ad, although one
  // is loaded again by now.
  Advance(2.0);
  SceneManager::LoadScene("Home");
  home = HomeManager::Instance();
  EXPECT_EQ(ManagerAds::ins.Get(), ads);
  EXPECT_EQ(FinishLoading(), 150);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(home->homeObject->activeSelf());
}

TEST_F(HomeManagerTest, TheBannerLoadsWhenHomeIsReadyOnlyWithShowBanner) {
  ManagerAds* ads = ManagerAds::ins.Get();
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(home->adsNotReady.Get(), nullptr);
  for (bool showBanner : {false, true}) {
    SCOPED_TRACE(showBanner);
    if (!showBanner) {
      ads->showBanner = false;
    } else {
      SceneManager::LoadScene("Home");
      home = HomeManager::Instance();
      ads->showBanner = true;
    }
    Step();
    EXPECT_EQ(ads->homeAdsNotReady.Get(), home->adsNotReady.Get());
    for (int i = 0; i < 140; ++i) FixedStep();
    EXPECT_EQ(ads->bannerView, nullptr) << "not before the bar is full";
    FinishLoading();
    EXPECT_EQ(ads->bannerView != nullptr, showBanner);
  }
  // No rewarded ad fills: the home screen's notice plays.
  ads->ShowRewarded([](bool) { ADD_FAILURE() << "no ad, no reward"; });
  Step();
  EXPECT_EQ(home->adsNotReady->currentStateName(), "Show");
}

TEST_F(HomeManagerTest, TheFirstLoadFillsTheBarForEightSecondsAFixedStepAtATime) {
  ASSERT_NE(home, nullptr);
  for (const auto& e : log.entries())
    if (e.level >= LogLevel::Warning)
      ADD_FAILURE() << "the home screen loads cleanly: " << e.message;
  ASSERT_NE(home->playButton.Get(), nullptr);
  EXPECT_EQ(home->playButton->targetGraphic.Get(), home->playButton->GetComponent<Image>());
  EXPECT_EQ(home->processBar->type, Image::Type::Filled);
  Step();  // Start: the bar goes up and the home screen waits behind it
  EXPECT_TRUE(home->LoadingObject->activeSelf());
  EXPECT_FALSE(home->homeObject->activeSelf());
  EXPECT_EQ(home->fishText->text(), "12");
  EXPECT_EQ(home->keyText->text(), "3");

  // The bar shows elapsed / 8 after every fixed step, the elapsed time summed as the routine sums
  // it, and stops once that reaches 8 s.
  float elapsed = 0;
  int steps = 0;
  while (elapsed < HomeManager::kFirstLoadSeconds) {
    ASSERT_TRUE(home->LoadingObject->activeSelf()) << "after " << steps << " steps";
    FixedStep();
    elapsed += Time::fixedDeltaTime;
    ++steps;
    EXPECT_FLOAT_EQ(home->processBar->fillAmount, elapsed / HomeManager::kFirstLoadSeconds)
        << "step " << steps;
  }
  EXPECT_NEAR(steps, 400, 1);
  EXPECT_FALSE(home->LoadingObject->activeSelf());
  EXPECT_TRUE(home->homeObject->activeSelf());
  EXPECT_TRUE(HomeManager::showAppOpenAdsFirst);
  FixedStep();
  EXPECT_FLOAT_EQ(home->processBar->fillAmount, elapsed / HomeManager::kFirstLoadSeconds);
}

TEST_F(HomeManagerTest, BackAndNextWrapRoundTheTwoChapters) {
  FinishLoading();
  EXPECT_EQ(home->selectedChapter, 1);
  EXPECT_EQ(Title(), "Dizu diz uradi");
  struct Case {
    bool next;
    int chapter;
    const char* title;
    const char* picture;
  };
  for (const Case& c :
       {Case{false, 2, "Zude Ruzev", "chapter_2"}, Case{false, 1, "Dizu diz uradi", "chapter_1"},
        Case{true, 2, "Zude Ruzev", "chapter_2"}, Case{true, 1, "Dizu diz uradi", "chapter_1"}}) {
    ASSERT_TRUE((c.next ? home->nextButton : home->backButton)->Press());
    EXPECT_EQ(home->selectedChapter, c.chapter);
    EXPECT_EQ(home->chapterText->text(), std::to_string(c.chapter));
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(home->chapterImage->sprite, c.picture);
  }
}

TEST_F(HomeManagerTest, PlayOnChapterOneAfterChapterTwoClearsTheModeAndWaitsThreeSeconds) {
  FinishLoading();
  SceneDataPass::Instance()->IsPlayZudeRuzevMode = true;  // chapter 2 was played in this run
  ASSERT_TRUE(home->playButton->Press());
  EXPECT_FALSE(SceneDataPass::Instance()->IsPlayZudeRuzevMode);
  EXPECT_TRUE(home->LoadingObject->activeSelf());
  EXPECT_FALSE(home->homeObject->activeSelf());

  Advance(2.9);  // the later loads take 3 s: the gameplay scene is held back until then
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
  EXPECT_GT(home->processBar->fillAmount, 0.9f);
  Advance(0.2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_NE(GameObject::Find("Game Marker"), nullptr);
  EXPECT_EQ(HomeManager::InstanceIfExists(), nullptr);
  EXPECT_FALSE(SceneDataPass::Instance()->IsPlayZudeRuzevMode) << "the flag survives the load";

  // Home again, now with a 3 s bar; chapter 2 sets the flag.
  SceneManager::LoadScene("Home");
  home = HomeManager::Instance();
  EXPECT_EQ(FinishLoading(), 150);
  home->nextButton->Press();
  home->playButton->Press();
  EXPECT_TRUE(SceneDataPass::Instance()->IsPlayZudeRuzevMode);
}

TEST_F(HomeManagerTest, ALanguageChangeReloadsTheTitlesAndShowsTheCurrentChapterAgain) {
  FinishLoading();
  home->nextButton->Press();
  EXPECT_EQ(Title(), "Zude Ruzev");
  auto& loc = LocalizationSettings::Get();
  loc.SetSelectedLocale(loc.AvailableLocales()[loc.LocaleIndexFor(SystemLanguage::Russian)]);
  Step(3);  // the table answers on a later frame
  EXPECT_EQ(Title(), "Зуде Рузев");
  EXPECT_EQ(home->chapterText->text(), "2");
  EXPECT_EQ(home->chapterNameLocalize[0], "Дизу диз уради");
}

// Every word the home screen shows is in the selected language: the buttons' labels and the
// loading screen's text, in each of the ten languages.
TEST_F(HomeManagerTest, TheButtonsAndTheLoadingTextFollowTheLanguage) {
  FinishLoading();
  Transform* canvas = GameObject::Find("HomeCanvas")->transform();
  canvas->Find("LoadingScreen")->gameObject()->SetActive(true);
  const struct {
    const char* path;
    const char* key;
  } labels[] = {{"Home/SettingsButton/Label", "Settings"},
                {"Home/ShopButton/Label", "Shop"},
                {"Home/ChapterPicker/PlayButton/Label", "Play"},
                {"LoadingScreen/LoadingText", "Loading..."}};
  auto& loc = LocalizationSettings::Get();
  const std::vector<Locale> locales = loc.AvailableLocales();
  ASSERT_EQ(locales.size(), 10u);
  for (const Locale& locale : locales) {
    SCOPED_TRACE(locale.code);
    loc.SetSelectedLocale(locale);
    Step(3);  // the table answers on a later frame
    const StringTable table = GameStrings(locale.code);
    for (const auto& label : labels)
      EXPECT_EQ(canvas->Find(label.path)->GetComponent<Text>()->text(),
                table.GetEntry(label.key).GetLocalizedString())
          << label.path;
  }
}

TEST_F(HomeManagerTest, AFishChangePopsTheCounterThenWritesTheNewCount) {
  FinishLoading();
  Prefs::SAVE_FISH(20);
  Advance(0.1);
  EXPECT_GT(home->fishText->transform()->localScale().x, 1.05f);
  EXPECT_EQ(home->fishText->text(), "12") << "the count changes at the top of the pop";
  Advance(0.5);
  EXPECT_EQ(home->fishText->text(), "20");
  EXPECT_FLOAT_EQ(home->fishText->transform()->localScale().x, 1.f);
}

TEST_F(HomeManagerTest, TheShopsGiftFliesToTheFishCounterThenCallsBack) {
  FinishLoading();
  int landed = 0;
  home->DoFlyFish(Vector3(960, 540, 0), 2, [&landed] { ++landed; });
  Step(2);
  EXPECT_EQ(home->flyMoney->flyingIcons(), 1) << "two fish fly as one icon";
  EXPECT_EQ(landed, 0);
  Advance(3);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(home->flyMoney->flyingIcons(), 0);
}

}  // namespace
}  // namespace hc::test
