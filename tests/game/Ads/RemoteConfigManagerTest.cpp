// RemoteConfigManager: the remote file's values as ManagerAds receives them, with the defaults for
// missing keys and for values that make no sense.
#include "AdsGameSupport.h"
#include "game/Ads/AttributionManager.h"
#include "game/Ads/RemoteConfigManager.h"

namespace hc::test {
namespace {

// One row of the table: the remote file's text and the ad settings expected once the fetch has
// run. The suite uses what as the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct RemoteCase {
  const char* what;
  const char* file;  // null: no file at all
  int timeShowAds;
  int showOpenAds;
  bool showBanner;
  bool showNativeInter;
  // Whether at least one warning is logged in the whole test; the number of warnings is left open.
  bool warns;
};

// Only the table needs a parameter, so the single tests further down stay on the plain
// ManagerAdsTest.
class RemoteConfigManagerTest : public ManagerAdsTest,
                                public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteConfigManagerTest, TheAdPolicyFollowsTheRemoteFile) {
  const RemoteCase& c = GetParam();
  // Written before Boot, so the file is in place whenever the fetch comes. A null row skips this
  // and leaves the folder without one.
  if (c.file) WriteFile(dir / "remote-config.json", c.file);
  Boot("Game", true, [](GameObject& g, ManagerAds&) { g.AddComponent<RemoteConfigManager>(); });
  // Boot has already advanced two seconds, and the fetch must still be pending then; the next two
  // seconds carry it out.
  EXPECT_FALSE(log.Contains("Fetching data...")) << "the fetch waits two seconds of game time";
  Advance(2.0);
  EXPECT_TRUE(log.Contains("Fetching data..."));
  EXPECT_EQ(ads->timeShowAds, c.timeShowAds);
  EXPECT_EQ(ads->showOpenAds, c.showOpenAds);
  EXPECT_EQ(ads->showBanner, c.showBanner);
  EXPECT_EQ(ads->showNativeInter, c.showNativeInter);
  EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns);
}

// A bad value falls back on its own, without spoiling the rest of the file: badMode turns 9 into 0
// and still switches the banner on. Zero seconds becomes 30 silently, while -5 becomes 30 with a
// warning. For the wide row, 99999999999 less 23 times 4294967296 leaves 1215752191, which still
// fits a signed 32-bit int. A malformed file differs from an empty object: the first leaves both
// switches on, the second turns them off.
INSTANTIATE_TEST_SUITE_P(
    Files, RemoteConfigManagerTest,
    ::testing::Values(
        // Until a fetch is applied, the construction defaults stay.
        RemoteCase{"noFile", nullptr, 30, 0, true, true, true},
        RemoteCase{"malformed", "{\"Time_Show_Ads\": ", 30, 0, true, true, false},
        RemoteCase{"full", R"({"Time_Show_Ads": 45, "activeOpenads": 2, "showBanner": true,
                    "activeNative": true})",
                   45, 2, true, true, false},
        // A fetched file without the keys turns the switches off; only the countdown has a
        // fallback.
        RemoteCase{"empty", "{}", 30, 0, false, false, false},
        RemoteCase{"zeroSeconds", R"({"Time_Show_Ads": 0, "showBanner": true})", 30, 0, true, false,
                   false},
        RemoteCase{"negative", R"({"Time_Show_Ads": -5})", 30, 0, false, false, true},
        // Any positive whole number stands, as its low 32 bits: no cap of our own.
        RemoteCase{"overAnHour", R"({"Time_Show_Ads": 3601})", 3601, 0, false, false, false},
        RemoteCase{"wide", R"({"Time_Show_Ads": 99999999999})", 1215752191, 0, false, false, false},
        RemoteCase{"fraction", R"({"Time_Show_Ads": 12.5})", 30, 0, false, false, true},
        RemoteCase{"text", R"({"Time_Show_Ads": "soon", "showBanner": "yes"})", 30, 0, false, false,
                   true},
        RemoteCase{"badMode", R"({"activeOpenads": 9, "showBanner": true})", 30, 0, true, false,
                   true}),
    [](const ::testing::TestParamInfo<RemoteCase>& info) { return info.param.what; });

// Fetched before there is a ManagerAds (it comes with a later scene), the values wait and are
// applied when it appears.
TEST_F(ManagerAdsTest, ValuesFetchedBeforeManagerAdsAreAppliedWhenItAppears) {
  // Both values differ from what stands without a fetch (30 and true), so finding them later
  // proves that the file was applied.
  WriteFile(dir / "remote-config.json", R"({"Time_Show_Ads": 45, "showBanner": false})");
  GameObject* remote = GameObject::Create("Remote Config");
  remote->AddComponent<RemoteConfigManager>();
  // Boot loads a new scene, and the object holding the fetched values has to survive that.
  DontDestroyOnLoad(remote);
  // Longer than the two-second wait, so the fetch is over while no ManagerAds exists yet.
  Advance(3.0);
  ASSERT_TRUE(log.Contains("Fetching data..."));
  // The ready message belongs to applying the values, not to fetching them, so it must still be
  // absent here.
  EXPECT_FALSE(log.Contains("Remote data loaded and ready"));
  Boot("Game");
  EXPECT_EQ(ads->timeShowAds, 45);
  EXPECT_FALSE(ads->showBanner);
  EXPECT_TRUE(log.Contains("Remote data loaded and ready"));
  // Having to wait for ManagerAds is a normal course and must not be logged as a warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ManagerAdsTest, LayoutValuesReachTheNativeAdAndACollapsibleBannerIsMade) {
  WriteFile(dir / "remote-config.json",
            R"({"v1": true, "v3": true, "ctaPos": "bottom", "setCloseButtonSize": "small",
                "activeCollapseBanner": true})");
  // The native ad is part of this scene, so the layout values have a receiver; the error check
  // below covers handing them over.
  Boot("Game", true, [](GameObject& g, ManagerAds&) { g.AddComponent<RemoteConfigManager>(); });
  Advance(2.0);
  EXPECT_TRUE(ads->v1);
  // This key is left out of the file, and a missing switch reads as false.
  EXPECT_FALSE(ads->v2);
  EXPECT_TRUE(ads->v3);
  EXPECT_EQ(ads->ctaPos, "bottom");
  EXPECT_EQ(ads->setCloseButtonSize, "small");
  EXPECT_TRUE(ads->showCollapsible());
  // Stops the test here if there is no banner, since the next line reads through the pointer. The
  // banner must exist by now but not be showing.
  ASSERT_NE(ads->bannerView, nullptr);
  EXPECT_FALSE(ads->bannerView->visible());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "setControlParams failed"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time"));
}

// ---------------------------------------------------------------- attribution

TEST_F(AdsTest, AttributionCallbacksLogOnlyTheFieldsThatArePresent) {
  // The callbacks are called by hand and no time is advanced, so the lines checked come from these
  // calls and not from a running session.
  auto* m = GameObject::Create("Attribution")->AddComponent<AttributionManager>();
  EventFailure failure;
  // Only the timestamp is filled in. The retry flag is a plain yes or no and is logged regardless,
  // whereas the unset message must not even leave its label.
  failure.timestamp = "t0";
  m->EventFailureCallback(failure);
  EXPECT_TRUE(log.Contains("Event tracking failed!"));
  EXPECT_TRUE(log.Contains("Timestamp: t0"));
  EXPECT_TRUE(log.Contains("WillRetry: False"));
  EXPECT_FALSE(log.Contains("Message: "));
  m->DeferredDeeplinkCallback(std::nullopt);
  EXPECT_TRUE(log.Contains("Deeplink URL is null!"));
}

TEST_F(AdsTest, TheAttributionSdkStartsWithTheSettingsTokenAndReportsTheId) {
  GameObject::Create("Attribution")->AddComponent<AttributionManager>();
  // Nothing is called by hand here: starting the component and letting time pass must be enough to
  // bring both the session and the attribution reports.
  Advance(2.0);
  EXPECT_TRUE(log.Contains("Session tracked successfully!"));
  EXPECT_TRUE(log.Contains("Attribution changed!"));
  EXPECT_TRUE(log.Contains("Tracker name: Organic"));
  // Only the label is checked, so the test does not depend on which id is reported.
  EXPECT_TRUE(log.Contains("ADID: "));
  EXPECT_FALSE(log.Contains("placeholder1")) << "the app token is never logged";
}

}  // namespace
}  // namespace hc::test
