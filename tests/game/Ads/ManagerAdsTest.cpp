// ManagerAds against the stand-in SDKs: the callbacks it keeps, the ad timer, retries, consent,
// the app-open placement, revenue reports, and the failures that must not leave the game stuck.
#include <cmath>

#include "AdsGameSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/Attribution.h"
#include "game/Ads/AdsConst.h"

namespace hc::test {
namespace {

// A later ShowRewarded replaces the stored callback. The first ad is skipped, so its callback gets
// no call then, and it must not be called when the second ad pays out either.
TEST_F(ManagerAdsTest, OnlyTheLastRewardedCallbackIsKeptAndItRunsOnce) {
  Boot();
  int first = 0, second = 0;
  ASSERT_TRUE(ads->IsRewardedAdReady());
  ads->ShowRewarded([&](bool) { ++first; });
  ASSERT_NE(Screen(), nullptr);
  Screen()->Skip();  // closed before the end: no reward, no call
  // Gives the replacement ad time to load; without one the second ShowRewarded would have nothing
  // to show.
  Advance(2.0);
  ASSERT_TRUE(ads->IsRewardedAdReady()) << "a new rewarded ad was requested";
  ads->ShowRewarded([&](bool granted) {
    EXPECT_TRUE(granted);
    ++second;
  });
  WatchToTheEnd();
  Advance(2.0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ads->receivedRewardComplete);
  // Showing is what gets logged, not earning the reward, so the skipped ad counts as well.
  EXPECT_EQ(Events(AdsConst::SHOW_REWARDED).size(), 2u);
}

TEST_F(ManagerAdsTest, NoRewardedAdPlaysTheNoticeOfTheActiveScene) {
  for (const char* scene : {"Game", "Home"}) {
    SCOPED_TRACE(scene);
    // Has to come before Boot, which runs two seconds during which the first ads would otherwise
    // load.
    AdFill::settings().mode = AdFillMode::None;
    Boot(scene);
    bool called = false;
    ads->ShowRewarded([&](bool) { called = true; });
    Step();
    const bool inGame = std::string(scene) == "Game";
    EXPECT_EQ(hud->currentStateName(), inGame ? "Show" : "Hidden");
    EXPECT_EQ(home->currentStateName(), inGame ? "Hidden" : "Show");
    EXPECT_FALSE(called);
    EXPECT_TRUE(Events(AdsConst::SHOW_REWARDED).empty());
    SceneManager::LoadScene(scene);  // the next row brings its own manager
    // The instance pointer is static and outlives a scene, so it is cleared by hand before the
    // next row boots a new manager.
    ManagerAds::ins = nullptr;
    Destroy(ads->gameObject());
    Step();
  }
}

// The caller's callback waits for the whole chain: the interstitial closes, a native ad takes its
// place with the game time stopped, and only when that closes do the time scale, the cover and the
// callback follow.
TEST_F(ManagerAdsTest, AnInterstitialIsFollowedByANativeAdThenTheCallerGoesOn) {
  Boot();
  ASSERT_TRUE(native->IsNativeFullLoaded());
  int done = 0;
  ads->ShowInterstitial([&] { ++done; });
  EXPECT_TRUE(cover->activeSelf());
  // Showing uses up the permission. Only the end of a countdown grants it again, which the second
  // half of the test relies on.
  EXPECT_FALSE(ads->canShowInter);
  EXPECT_EQ(Events(AdsConst::SHOW_INTER).size(), 1u);
  ASSERT_NE(Screen(), nullptr);
  WatchToTheEnd();
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->kind, AdFullScreen::Kind::Native);
  EXPECT_EQ(Time::timeScale, 0.f) << "the game stands still under a native ad";
  EXPECT_EQ(done, 0);
  WatchToTheEnd();
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(cover->activeSelf());

  // Two seconds leave time for new ads to load but are far below the default countdown of 30, so
  // the refusal that follows comes from canShowInter.
  Advance(2.0);
  ads->ShowInterstitial([&] { ++done; });
  EXPECT_EQ(done, 2) << "not allowed again before a countdown ends: the callback runs at once";
  EXPECT_EQ(Screen(), nullptr);
}

// The pair holds the device language and the value for showNativeInter.
class NoNativeFollowTest : public ManagerAdsTest,
                           public ::testing::WithParamInterface<std::pair<SystemLanguage, bool>> {};

// Either condition is enough to drop the native ad: the first row has Vietnamese with the switch
// on, the second English with the switch off. The native ad is loaded in both, so its absence
// can't be due to a missing ad.
TEST_P(NoNativeFollowTest, TheCallerGoesOnWhenTheInterstitialCloses) {
  DeviceLanguage::SetOverride(GetParam().first);
  Boot();
  ASSERT_TRUE(native->IsNativeFullLoaded());
  ads->showNativeInter = GetParam().second;
  int done = 0;
  ads->ShowInterstitial([&] { ++done; });
  WatchToTheEnd();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(cover->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(VietnameseOrSwitchedOff, NoNativeFollowTest,
                         ::testing::Values(std::pair{SystemLanguage::Vietnamese, true},
                                           std::pair{SystemLanguage::English, false}));

TEST_F(ManagerAdsTest, WithNothingReadyTheCallbackRunsAndALoadIsRequested) {
  AdFill::settings().mode = AdFillMode::None;
  Boot();
  // Boot has already failed at least one load in this fill mode, so the count is compared with
  // this baseline and not with zero.
  const int failures = ads->retryAttemptInterstitialAd;
  // A null callback has to be accepted. The two calls in a row still add just one failure to the
  // count.
  ads->ShowInterstitial(nullptr);
  int done = 0;
  ads->ShowInterstitial([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(cover->activeSelf());
  Advance(0.6);
  EXPECT_EQ(ads->retryAttemptInterstitialAd, failures + 1) << "the request failed in turn";
}

// The cover goes up as soon as the ad is asked for, before it is known whether it can display. The
// failure arrives within the next two frames and has to undo the cover and run the callback, or
// the player would stay behind it.
TEST_F(ManagerAdsTest, AnInterstitialThatFailsToDisplayLiftsTheCoverAndGoesOn) {
  Boot();
  ads->ShowRewarded([](bool) {});  // a full-screen ad is up: the next one cannot display
  int done = 0;
  ads->ShowInterstitial([&] { ++done; });
  EXPECT_TRUE(cover->activeSelf());
  Step(2);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(done, 1);
  // Closing the rewarded ad that blocked the screen must not run the interstitial's callback a
  // second time.
  WatchAll();
  EXPECT_EQ(done, 1);
}

// The argument of AutoShowInter chooses between starting over from timeShowAds (true) and going on
// from remainingTime (false). Traced through the test, remainingTime goes 5, 3, stays 3 while
// stopped, 2, stays 2 while paused, then 0.
TEST_F(ManagerAdsTest, TheCountdownRunsOnGameTimeAndResumesWithoutReset) {
  Boot();
  ads->timeShowAds = 5;
  ads->canShowInter = false;
  ads->AutoShowInter(true);
  EXPECT_EQ(ads->remainingTime, 5.f);
  // The remaining time drops in whole seconds, which is why exact comparison works. The extra 0.05
  // s carries the clock just past the second tick.
  Advance(2.05);
  EXPECT_EQ(ads->remainingTime, 3.f);
  ads->StopShowInter();
  Advance(5.0);
  EXPECT_EQ(ads->remainingTime, 3.f);
  ads->AutoShowInter(false);
  Advance(1.05);
  EXPECT_EQ(ads->remainingTime, 2.f);
  Time::timeScale = 0.f;
  Advance(5.0);
  EXPECT_EQ(ads->remainingTime, 2.f) << "a paused popup pauses the countdown";
  Time::timeScale = 1.f;
  EXPECT_TRUE(offers.empty());
  Advance(2.1);
  EXPECT_EQ(ads->remainingTime, 0.f);
  EXPECT_TRUE(ads->canShowInter);
  ASSERT_EQ(offers.size(), 1u);
  // The offer's kind is one of 0, 1 and 2, so the test checks the range and not a fixed value.
  EXPECT_GE(offers[0], 0);
  EXPECT_LT(offers[0], 3);

  ads->canShowInter = false;
  // With nothing left to count, the end is handled inside this call: the permission and a second
  // offer are there without a frame passing.
  ads->AutoShowInter(false);  // already run out: ends at once
  EXPECT_TRUE(ads->canShowInter);
  EXPECT_EQ(offers.size(), 2u);
}

// The countdown ends in the same way here, but the special offer is raised only in the scene
// "Game".
TEST_F(ManagerAdsTest, OutsideTheSceneGameACountdownOnlyAllowsTheInterstitial) {
  Boot("Home");
  ads->timeShowAds = 2;
  ads->canShowInter = false;
  ads->AutoShowInter(true);
  Advance(2.1);
  EXPECT_TRUE(ads->canShowInter);
  EXPECT_TRUE(offers.empty());
}

// The wait doubles with each failure in a row, 2, 4, 8, 16, 32, 64 seconds, and then stays at 64.
// Each gap between failures is that wait plus the load's latency.
TEST_F(ManagerAdsTest, FailedLoadsAreRetriedAfterTwoToSixtyFourSecondsOfGameTime) {
  AdFill::settings().mode = AdFillMode::None;
  const double latency = AdFill::settings().latency;
  Boot();
  // The failure times: each retry's load fails `latency` after it starts.
  std::vector<float> failedAt;
  int seen = ads->retryAttemptInterstitialAd;
  ASSERT_EQ(seen, 1);
  failedAt.push_back(Time::time);  // within the boot's last frames; only the gaps are read
  // The waits up to the seventh failure add up to 126 s plus latencies, so the limit of 400 is
  // reached only when retries stop coming, and it keeps the loop from running forever.
  while (seen < 7 && Time::time < 400) {
    Step();
    if (ads->retryAttemptInterstitialAd != seen) {
      seen = ads->retryAttemptInterstitialAd;
      failedAt.push_back(Time::time);
    }
  }
  ASSERT_EQ(failedAt.size(), 7u);
  const float expected[] = {4, 8, 16, 32, 64, 64};
  // Starts at 2 because the first entry is merely the time when Boot had finished, which makes the
  // first gap inexact. The gap at index 2 is expected to be 4 s plus the latency.
  for (size_t i = 2; i < failedAt.size(); ++i)
    EXPECT_NEAR(failedAt[i] - failedAt[i - 1], expected[i - 2] + latency, 0.05) << "gap " << i;

  // The time scale at 0 holds the retry.
  Time::timeScale = 0.f;
  // Longer than the longest wait, so a retry that ignored the time scale would have raised the
  // count.
  Advance(100.0);
  EXPECT_EQ(ads->retryAttemptInterstitialAd, 7);
  Time::timeScale = 1.f;

  // Loads succeed from here on, but the pending retry still has to wait its turn: nothing is ready
  // after 63 s, and at 65 s the 64 s wait and the load are both over.
  AdFill::settings().mode = AdFillMode::Fill;
  Advance(63.0);
  EXPECT_FALSE(ads->IsInterReady) << "the seventh retry waits 64 s too";
  Advance(2.0);
  EXPECT_TRUE(ads->IsInterReady);
  EXPECT_EQ(ads->retryAttemptInterstitialAd, 0) << "one success resets the sequence";
}

// Three characters are not enough, so "287" is refused, while "abcd" passes on its length alone.
TEST(ConsentTest, AStringWithTheProviderOrLongerThanThreeCharactersIsConsent) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},    {"1~", false},  {"abc", false},     {"287", false},
      {"2878", true}, {"abcd", true}, {"1~2878.9", true}, {"2~1.35.41", true},
  };
  for (const auto& [text, consent] : cases)
    EXPECT_EQ(ManagerAds::ConsentFromString(text), consent) << '"' << text << '"';
}

TEST_F(ManagerAdsTest, OnTheDesktopConsentIsGivenAndNoFormIsShown) {
  Boot();
  // This status line is logged at Error level although nothing failed, so the level is part of
  // what is checked.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CMP: START :isCMPConsent: True"));
  EXPECT_FALSE(log.Contains("CMPString"));
  EXPECT_FALSE(log.Contains("CMP: START 03"));
  EXPECT_TRUE(AdMediation::Get().hasUserConsent());
}

TEST_F(ManagerAdsTest, AStoredStringWithoutConsentGoesThroughTheConsentForm) {
  // Stored before Boot because the manager reads its consent while the scene starts.
  PlayerPrefs::SetString(AdsConst::CONSENT_KEY, "ab");
  // The store is switched inside the scene's builder, right after the component is added; after
  // Boot the consent would already be settled.
  Boot("Game", true, [](GameObject&, ManagerAds& m) {
    m.consentStore = ManagerAds::ConsentStore::PreferenceStore;
  });
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CMPString: ab"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CMP: START 03 : False"));
  EXPECT_FALSE(AdMediation::Get().hasUserConsent());
  EXPECT_EQ(Time::timeScale, 1.f) << "the game goes on once the form is dismissed";
}

TEST_F(ManagerAdsTest, RevenueIsReportedInSinglePrecisionAndNeverBelowZero) {
  // 10000 millionths is 0.01, but the division is done in float. Widened to double, the nearest
  // float reads 0.009999999776482582, and the reports below must carry the same digits.
  EXPECT_EQ(ManagerAds::NetworkRevenue(10000), 0.009999999776482582);
  Boot();
  // Counts are taken after Boot so that the checks below see only what this test adds.
  const size_t before = Events(AdsConst::AD_IMPRESSION).size();
  const size_t recordsBefore = Lines(Attribution::kFileName).size();
  AdValue value;
  value.value = 10000;
  ads->SendNetworkRevenue(&value);
  auto lines = Events(AdsConst::AD_IMPRESSION);
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_EQ(
      lines.back()["params"].dump(),
      R"({"ad_source":"desktopadnetwork","ad_format":"app_open","currency":"USD","value":0.009999999776482582})");
  EXPECT_EQ(Lines(Attribution::kFileName).back()["revenue"], 0.009999999776482582);

  // Negative revenue and a null value both have to leave the event log and the attribution file as
  // they were, hence the same "plus one" as before.
  MediationAdInfo refund;
  refund.revenue = -1;
  ads->OnMediationRevenuePaidEvent("unit", refund);
  ads->SendNetworkRevenue(nullptr);
  EXPECT_EQ(Events(AdsConst::AD_IMPRESSION).size(), before + 1);
  EXPECT_EQ(Lines(Attribution::kFileName).size(), recordsBefore + 1);

  // The mediation route keeps double precision, so 0.002 is written unchanged. The dumps are
  // compared as text, which also fixes the names and order of the keys.
  MediationAdInfo paid;
  paid.adUnitIdentifier = "u";
  paid.adFormat = "INTER";
  paid.networkName = "Net";
  paid.revenue = 0.002;
  ads->OnMediationRevenuePaidEvent("u", paid);
  EXPECT_EQ(
      Events(AdsConst::AD_IMPRESSION).back()["params"].dump(),
      R"({"ad_platform":"desktop-mediation","ad_source":"Net","ad_unit_name":"u","ad_format":"INTER","currency":"USD","value":0.002})");
}

// With an argument showCollapsible sets the switch, without one it reads it. Switching on creates
// the banner at once, but it stays hidden even after its ad has loaded.
TEST_F(ManagerAdsTest, ACollapsibleBannerSwitchedOnIsRecreatedAndHidden) {
  Boot();
  ads->showCollapsible(false);
  EXPECT_EQ(ads->bannerView, nullptr);
  ads->showCollapsible(true);
  ASSERT_NE(ads->bannerView, nullptr);
  Advance(1.0);
  EXPECT_TRUE(ads->bannerAdLoaded);
  EXPECT_FALSE(ads->bannerView->visible());
  EXPECT_TRUE(ads->bannerView->collapsible());
  EXPECT_TRUE(ads->showCollapsible());
}

// ---------------------------------------------------------------- the app-open placement

struct PlacementCase {
  const char* what;
  // Modes 0 to 3 are valid; any other value logs a warning and acts like 0.
  int mode;
  bool withNative = true;
  bool interAllowed = true;
  bool showBanner = true;
  bool vietnamese = false;
  std::optional<AdFullScreen::Kind> shown;  // what comes up first, if anything
};

class PlacementTest : public ManagerAdsTest, public ::testing::WithParamInterface<PlacementCase> {};

// The continuations have to run once on every path, including those where no ad comes up;
// otherwise the game would wait for an ad that never closes.
TEST_P(PlacementTest, TheChosenAdRunsTheContinuationsExactlyOnce) {
  const PlacementCase& c = GetParam();
  // Set before Boot so that the manager starts with this language.
  if (c.vietnamese) DeviceLanguage::SetOverride(SystemLanguage::Vietnamese);
  Boot("Game", c.withNative);
  ads->showOpenAds = c.mode;
  ads->canShowInter = c.interAllowed;
  ads->showBanner = c.showBanner;
  int ran = 0;
  ads->onShowOpenAds.push_back([&] { ++ran; });
  ads->ShowAppOpenAd();
  Step();
  if (c.shown) {
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->kind, *c.shown);
    // While an ad is up the continuations must still be waiting; they run after it has been
    // closed.
    EXPECT_EQ(ran, 0);
  } else {
    EXPECT_EQ(Screen(), nullptr);
  }
  // In mode 2 a second native ad can follow the first after a load, so closing a single ad would
  // not be enough here.
  WatchAll();
  Advance(1.0);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(ads->onShowOpenAds.empty());
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(log.Contains(LogLevel::Warning, "outside 0 to 3"), c.mode < 0 || c.mode > 3);
}

using Kind = AdFullScreen::Kind;
// Mode 3 tries a native ad, then an interstitial if allowed, then the app-open ad; the three rows
// remove one choice after another. Mode 2 has no such fallback and shows nothing without a native
// ad. Switching banners off suppresses even mode 0, and Vietnamese turns mode 2 into an app-open
// ad.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlacementTest,
    ::testing::Values(PlacementCase{"appOpen", 0, true, true, true, false, Kind::AppOpen},
                      PlacementCase{"interstitial", 1, true, true, true, false, Kind::Interstitial},
                      PlacementCase{"twoNatives", 2, true, true, true, false, Kind::Native},
                      PlacementCase{"nativeWins", 3, true, true, true, false, Kind::Native},
                      PlacementCase{"thenInterstitial", 3, false, true, true, false,
                                    Kind::Interstitial},
                      PlacementCase{"thenAppOpen", 3, false, false, true, false, Kind::AppOpen},
                      PlacementCase{"nothingForMode2", 2, false, true, true, false, std::nullopt},
                      PlacementCase{"badModeIsAppOpen", 7, true, true, true, false, Kind::AppOpen},
                      PlacementCase{"bannersOff", 0, true, true, false, false, std::nullopt},
                      PlacementCase{"vietnameseAppOpen", 2, true, true, true, true, Kind::AppOpen}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.what; });

}  // namespace
}  // namespace hc::test
