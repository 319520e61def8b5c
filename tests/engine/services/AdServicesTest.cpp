// The desktop stand-ins of the outside services: answers on later frames, fills by mode, the
// placeholder screens, the remote-configuration server file, the JSON lines and the native-ad
// library behind the Android-class bridge.
#include <gtest/gtest.h>

#include <limits>

#include "AdTestSupport.h"
#include "engine/core/Core.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Attribution.h"
#include "engine/services/NativeMessage.h"
#include "engine/ui/Image.h"

namespace hc::test {
namespace {

// Drives the simulated services one frame at a time and checks what they report through events,
// status getters, files in the data folder and the captured log. A test usually sets the mode or
// writes a file, makes a request, lets simulated time pass with Step or Advance, and only then
// looks at the result. The services are reached through shared instances that outlive a loop pass,
// while the handlers capture local variables, so handlers are taken off before those locals go.
// The fixture puts fill settings, server file and class registry back to a known state before each
// test.
class AdServicesTest : public AdsTest {
 protected:
  AdMediation& sdk() { return AdMediation::Get(); }
  // Initialization finishes on a later frame, hence the simulated second. A failed ASSERT_TRUE
  // leaves only this helper, so the calling test would still run on.
  void StartMediation() {
    sdk().SetSdkKey("key");
    sdk().InitializeSdk();
    Advance(1.0);
    ASSERT_TRUE(sdk().IsInitialized());
  }
};

TEST_F(AdServicesTest, LoadsAnswerOnALaterFrameAsTheModeSays) {
  struct Case {
    AdFillMode mode;
    bool loads;
    std::string unit;
  };
  // Each pass uses its own unit name, so an ad loaded in the first pass cannot make the second
  // look ready: with None, the only record must be "failed none".
  for (const Case& c :
       {Case{AdFillMode::Fill, true, "fill"}, Case{AdFillMode::None, false, "none"}}) {
    AdFill::settings().mode = c.mode;
    StartMediation();
    std::vector<std::string> seen;
    sdk().Interstitial.OnAdLoadedEvent.Add(
        [&](const std::string& u, const MediationAdInfo&) { seen.push_back("loaded " + u); });
    sdk().Interstitial.OnAdLoadFailedEvent.Add(
        [&](const std::string& u, const MediationError&) { seen.push_back("failed " + u); });
    sdk().LoadInterstitial(c.unit);
    Step();
    EXPECT_TRUE(seen.empty()) << "nothing answers before the simulated latency";
    // The small extra time puts the clock just past the latency, so the answer is due whatever
    // value the settings hold.
    Advance(AdFill::settings().latency + 0.05);
    EXPECT_EQ(seen, std::vector<std::string>{(c.loads ? "loaded " : "failed ") + c.unit});
    EXPECT_EQ(sdk().IsInterstitialReady(c.unit), c.loads);
    // The handlers hold a reference to this pass's list. Replacing the event set drops them before
    // the list is destroyed; otherwise the next pass would call into a dead vector.
    sdk().Interstitial = {};
  }
}

TEST_F(AdServicesTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
  StartMediation();
  for (bool watch : {true, false}) {
    // The load is done and answered before the handlers are added, so the list holds events of the
    // show alone.
    sdk().LoadRewardedAd("rv");
    Advance(1.0);
    std::vector<std::string> seen;
    sdk().Rewarded.OnAdReceivedRewardEvent.Add(
        [&](const std::string&, const MediationReward&, const MediationAdInfo&) {
          seen.push_back("reward");
        });
    sdk().Rewarded.OnAdHiddenEvent.Add(
        [&](const std::string&, const MediationAdInfo&) { seen.push_back("hidden"); });
    sdk().ShowRewardedAd("rv");
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->kind, AdFullScreen::Kind::Rewarded);
    EXPECT_EQ(Screen()->GetComponent<Image>()->color.a, 1.f)
        << "the ad hides the screen under it: no text of the game shows through";
    // The refused Close must also leave the screen up, because both branches below go on using it.
    EXPECT_FALSE(Screen()->Close()) << "the close button waits for the end of the countdown";
    if (watch) {
      // Steps until the placeholder may be closed, closes it, then runs two more frames for the
      // callbacks. The reward has to arrive before the hidden event.
      WatchToTheEnd();
      EXPECT_EQ(seen, (std::vector<std::string>{"reward", "hidden"}));
    } else {
      // Skip ends the ad before its countdown has run out, so the hidden event comes alone, with
      // no reward.
      Screen()->Skip();
      Step(2);
      EXPECT_EQ(seen, std::vector<std::string>{"hidden"});
    }
    EXPECT_EQ(Screen(), nullptr);
    sdk().Rewarded = {};
  }
}

TEST_F(AdServicesTest, AShowWithoutAReadyAdFailsToDisplay) {
  StartMediation();
  int failed = 0;
  sdk().Interstitial.OnAdDisplayFailedEvent.Add(
      [&](const std::string&, const MediationError&, const MediationAdInfo&) { ++failed; });
  // The refusal is reported through the event, exactly once, and no placeholder is opened.
  sdk().ShowInterstitial("never-loaded");
  Step(2);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(AdServicesTest, FlakyFillsRepeatWithTheSameSeed) {
  auto run = [](uint32_t seed) {
    // Starts from the defaults so that two runs differ only by the seed. The settings are complete
    // before the AdFill below is built.
    AdFill::settings() = AdFillSettings{};
    AdFill::settings().mode = AdFillMode::Flaky;
    AdFill::settings().seed = seed;
    AdFill fill;  // a fresh stream, as a new engine has
    std::string outcomes;
    for (int i = 0; i < 40; ++i) outcomes += fill.Load().ok ? '1' : '0';
    return outcomes;
  };
  const std::string a = run(7);
  EXPECT_EQ(a, run(7));
  // Both outcomes must occur among the 40 loads. A string of all ones would also repeat, and would
  // prove nothing about the seed.
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

// ---------------------------------------------------------------- remote configuration

class RemoteConfigTest : public AdsTest {
 protected:
  // No callback is passed; the outcome is read from Info() after a simulated second. Each call
  // therefore moves the clock, which matters to the throttling test.
  LastFetchStatus Fetch() {
    RemoteConfig::Get().FetchAsync(0, nullptr);
    Advance(1.0);
    return RemoteConfig::Get().Info().lastFetchStatus;
  }
  void Activate() {
    RemoteConfig::Get().ActivateAsync(nullptr);
    Step(2);
  }
};

TEST_F(RemoteConfigTest, TheServerIsAFileAndABadOneIsAFailedFetch) {
  EXPECT_EQ(Fetch(), LastFetchStatus::Failure) << "no remote-config.json in the data folder";
  EXPECT_EQ(RemoteConfig::Get().Info().lastFetchFailureReason, FetchFailureReason::Error);

  // The text breaks off after the comma, so it does not parse. The log is cleared to tie the error
  // below to this fetch.
  WriteFile(dir / "remote-config.json", "{\"Time_Show_Ads\": 45,");
  log.Clear();
  EXPECT_EQ(Fetch(), LastFetchStatus::Failure);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "remote-config.json"));

  // Lists nested 140 000 deep are refused before the JSON library copies them by recursion.
  WriteFile(dir / "remote-config.json",
            "{\"Time_Show_Ads\": " + std::string(140000, '[') + std::string(140000, ']') + "}");
  // Without this, messages from the previous fetch would still be in the log.
  log.Clear();
  EXPECT_EQ(Fetch(), LastFetchStatus::Failure);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "remote-config.json: lists and objects nest more than "
                           "256 deep (at line 1); not read"));

  // The three failures above do not stop a valid file from being fetched afterwards.
  WriteFile(dir / "remote-config.json", R"({"Time_Show_Ads": 45, "showBanner": true})");
  EXPECT_EQ(Fetch(), LastFetchStatus::Success);
  EXPECT_FALSE(RemoteConfig::Get().GetValue("Time_Show_Ads").present())
      << "fetched values wait for activation";
  Activate();
  EXPECT_EQ(RemoteConfig::Get().GetValue("Time_Show_Ads").LongValue(), 45);
  EXPECT_TRUE(RemoteConfig::Get().GetValue("showBanner").BooleanValue());
}

TEST_F(RemoteConfigTest, AnotherFileCanStandInForTheServer) {
  WriteFile(dir / "elsewhere.json", R"({"ctaPos": "top"})");
  RemoteConfig::SetServerFile(dir / "elsewhere.json");
  EXPECT_EQ(Fetch(), LastFetchStatus::Success);
  Activate();
  EXPECT_EQ(RemoteConfig::Get().GetValue("ctaPos").StringValue(), "top");
  // An empty path ends the override. The fixture's destructor does not do this, and the file named
  // here is in a temporary folder.
  RemoteConfig::SetServerFile({});
}

TEST_F(RemoteConfigTest, TooManyFetchesAreThrottled) {
  WriteFile(dir / "remote-config.json", "{}");
  // Uses up the whole allowance while the window is still open, so the very next fetch is the one
  // refused.
  for (int i = 0; i < RemoteConfig::kFetchesPerWindow; ++i)
    EXPECT_EQ(Fetch(), LastFetchStatus::Success) << "fetch " << i;
  EXPECT_EQ(Fetch(), LastFetchStatus::Failure);
  const ConfigInfo& info = RemoteConfig::Get().Info();
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  // The end of the throttling is a moment on the unscaled clock, not a duration, and still lies
  // ahead.
  EXPECT_GT(info.throttledEndTime, Time::unscaledTime);
  Advance(RemoteConfig::kThrottleWindow);
  EXPECT_EQ(Fetch(), LastFetchStatus::Success) << "the window has passed";
}

TEST(ConfigValueTest, ReadsEachTypeAndGivesTheStaticDefaultOtherwise) {
  struct Case {
    const char* json;
    bool isLong, isBool, isString;
    int64_t asLong;
    bool asBool;
    std::string asString;
  };
  // Quoted text is read by its content: "45" counts as a long and "false" as a boolean. 45.5 is
  // not cut down to 45 but gives 0. A list or null has none of the three types and yields 0, false
  // and an empty string.
  const Case cases[] = {
      {"45", true, false, true, 45, false, "45"},
      {"\"45\"", true, false, true, 45, false, "45"},
      {"45.5", false, false, true, 0, false, "45.5"},
      {"true", false, true, true, 0, true, "true"},
      {"\"false\"", false, true, true, 0, false, "false"},
      {"\"top\"", false, false, true, 0, false, "top"},
      {"[1]", false, false, false, 0, false, ""},
      {"null", false, false, false, 0, false, ""},
  };
  for (const Case& c : cases) {
    ConfigValue v(Json::parse(c.json));
    EXPECT_EQ(v.IsLong(), c.isLong) << c.json;
    EXPECT_EQ(v.IsBoolean(), c.isBool) << c.json;
    EXPECT_EQ(v.IsString(), c.isString) << c.json;
    EXPECT_EQ(v.LongValue(), c.asLong) << c.json;
    EXPECT_EQ(v.BooleanValue(), c.asBool) << c.json;
    EXPECT_EQ(v.StringValue(), c.asString) << c.json;
  }
  // A value built from nothing differs from a null one in being absent, yet reading it is still
  // allowed.
  ConfigValue missing;
  EXPECT_FALSE(missing.present());
  EXPECT_EQ(missing.LongValue(), 0);
}

// A number is a 64-bit integer only when it is whole and inside the range; one outside is
// refused before any conversion (the sanitizer build catches a cast of 1e300).
TEST(ConfigValueTest, ANumberOutsideTheLongRangeIsNotALong) {
  struct Case {
    // Holds a Json rather than text because NaN and the infinities cannot be written as JSON.
    Json json;
    bool isLong;
    int64_t asLong;
  };
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  // The two ends are not alike for doubles. The largest long, 2^63 - 1, has no exact double and
  // rounds up to 2^63, so comparing with "not above max" would wrongly accept 2^63. The smallest,
  // -2^63, is exact and must be accepted; the next double below it is 2048 further down and must
  // not.
  const Case cases[] = {
      {Json::parse("1e300"), false, 0},
      {Json::parse("-1e300"), false, 0},
      {Json::parse("9.3e18"), false, 0},
      {Json::parse("-9.3e18"), false, 0},
      {Json::parse("9.2e18"), true, 9200000000000000000},
      {Json::parse("9223372036854775807"), true, max},
      {Json::parse("9223372036854775808"), false, 0},    // read as an unsigned integer
      {Json::parse("18446744073709551615"), false, 0},   // the largest unsigned one
      {Json::parse("9223372036854775808.0"), false, 0},  // 2^63 as a double
      {Json::parse("-9223372036854775808"), true, min},
      {Json::parse("-9223372036854775808.0"), true, min},
      {Json::parse("-9223372036854777856.0"), false, 0},  // the next double below -2^63
      {Json(std::numeric_limits<double>::quiet_NaN()), false, 0},
      {Json(std::numeric_limits<double>::infinity()), false, 0},
      {Json(-std::numeric_limits<double>::infinity()), false, 0},
  };
  for (const Case& c : cases) {
    ConfigValue v(c.json);
    EXPECT_EQ(v.IsLong(), c.isLong) << c.json.dump();
    EXPECT_EQ(v.LongValue(), c.asLong) << c.json.dump();
  }
}

// ---------------------------------------------------------------- records on the machine

TEST_F(AdsTest, AnalyticsAndAttributionWriteOneJsonLinePerRecord) {
  Analytics::LogEvent("ad_impression",
                      {{"ad_source", "net"}, {"value", 0.5}, {"count", int64_t{2}}});
  // An event logged while collection is off is lost, not queued: switching it on again adds no
  // line, so the file holds one.
  Analytics::SetAnalyticsCollectionEnabled(false);
  Analytics::LogEvent("dropped");
  Analytics::SetAnalyticsCollectionEnabled(true);
  auto lines = Lines(Analytics::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "ad_impression");
  EXPECT_EQ(lines[0]["params"].dump(), R"({"ad_source":"net","value":0.5,"count":2})")
      << "parameters keep their order and types";

  AdRevenue r;
  r.source = AdRevenueSource::kAdNetwork;
  r.revenue = 0.25;
  Attribution::Get().TrackAdRevenue(r);
  auto records = Lines(Attribution::kFileName);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["source"], "ad_network_sdk");
  // The record above sets no currency, so this one is the default.
  EXPECT_EQ(records[0]["currency"], "USD");
  // A field left unset is omitted from the line rather than written empty.
  EXPECT_FALSE(records[0].contains("network"));
}

// The home screen starts the SDK on each visit: later starts change nothing and are told once in
// a run, as a note rather than an error.
TEST_F(AdsTest, LaterStartsOfTheAttributionSdkAreIgnoredAndToldOnce) {
  int sessions = 0;
  for (int visit = 0; visit < 3; ++visit) {
    AttributionConfig config;
    config.appToken = "abcdef123456";
    // All three visits count into the same variable, so a session begun by any of them would show.
    config.sessionSuccess = [&](const SessionSuccess&) { ++sessions; };
    Attribution::Get().Start(config);
    Advance(2.0);
  }
  EXPECT_TRUE(Attribution::Get().started());
  EXPECT_EQ(sessions, 1) << "one session for the first start only";
  int told = 0;
  // The second and third visits are both ignored, but only one message may mention it.
  for (const LogCapture::Entry& e : log.entries())
    if (e.message.find("started already") != std::string::npos) ++told;
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Attribution: the SDK was started already"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AdsTest, AnAppTokenOfTheWrongFormIsRefusedWithoutBeingLogged) {
  AttributionConfig config;
  config.appToken = "Secret-Token-123";
  int sessions = 0;
  config.sessionSuccess = [&](const SessionSuccess&) { ++sessions; };
  Attribution::Get().Start(config);
  Advance(2.0);
  EXPECT_FALSE(Attribution::Get().started());
  EXPECT_EQ(sessions, 0);
  // The error shows the first four characters and masks what follows; the next check looks for the
  // full token anywhere in the log.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Secr********"));
  EXPECT_FALSE(log.Contains("Secret-Token-123"));

  // A refused start does not count as the first one, so the same config with an acceptable token
  // still opens a session.
  config.appToken = "abcdef123456";
  Attribution::Get().Start(config);
  Advance(2.0);
  EXPECT_EQ(sessions, 1);
}

// ---------------------------------------------------------------- the native-ad library

class Receiver : public MonoBehaviour, public NativeMessageReceiver {
 public:
  std::vector<std::string> calls;
  // The result tells the sender whether the method is known; false leads to the "no such method"
  // warning checked at the end of the test below.
  bool ReceiveNativeMessage(std::string_view method, const std::string& argument) override {
    if (method == "unknownToMe") return false;
    // Keeps the argument in brackets when there is one, so a call reads "onAdClosed" or
    // "OnAdPaidEvent(1500|USD)".
    calls.push_back(std::string(method) + (argument.empty() ? "" : "(" + argument + ")"));
    return true;
  }
};

TEST_F(AdsTest, TheNativeLibraryCallsBackByNameOnTheObjectItWasGiven) {
  // The object's name is the address: load and show are given this string, and the callbacks find
  // the receiver by it.
  auto* receiver = GameObject::Create("NativeFull")->AddComponent<Receiver>();
  auto cls = AndroidBridge::FindClass(NativeAdLibrary::kFullClass);
  ASSERT_NE(cls, nullptr);
  AndroidObjectPtr ad = *cls->NewObject().As<AndroidObjectPtr>();
  EXPECT_FALSE(ad->Call("setupNativeKey", {std::string("keys")}).ok()) << "needs the activity too";
  // An empty value is enough in the activity's place; what counts here is that the key comes
  // second.
  ASSERT_TRUE(ad->Call("setupNativeKey", {AndroidValue{}, std::string("keys")}).ok());
  ASSERT_TRUE(ad->Call("loadNativeFull", {std::string("NativeFull")}).ok());
  Advance(1.0);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"onAdLoading", "onLoadSuccess"}));
  EXPECT_EQ(ad->Call("isNativeFullLoaded").As<bool>(), true);

  // Forgets the loading calls, so that the first entry below belongs to the show.
  receiver->calls.clear();
  ASSERT_TRUE(ad->Call("showNativeFull", {std::string("NativeFull")}).ok());
  Step(2);
  ASSERT_EQ(receiver->calls.size(), 1u);
  EXPECT_EQ(receiver->calls[0], "OnAdPaidEvent(1500|USD)");
  EXPECT_EQ(ad->Call("isNativeFullLoaded").As<bool>(), false) << "a shown ad is spent";
  WatchToTheEnd();
  EXPECT_EQ(receiver->calls.back(), "onAdClosed");

  // One message has a receiver that rejects the method, the other has no receiver at all. Both end
  // as warnings once the frames have run.
  SendNativeMessage("NativeFull", "unknownToMe");
  SendNativeMessage("Nobody", "onAdClosed");
  Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'NativeFull' has no such method"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no active object named 'Nobody'"));
}

}  // namespace
}  // namespace hc::test
