// The native-ad bridges against the stand-in library: paid messages, retries, the full-screen ad's
// hold on the time scale, and a bridge without a library object.
#include "../../Ads/AdsGameSupport.h"
#include "engine/services/Attribution.h"
#include "game/Ads/AdsConst.h"
#include "game/NewAds/Native/NativeBanner.h"
#include "game/NewAds/Native/NativeCollap.h"

namespace hc::test {
namespace {

template <typename T>
T* MakeBridge(const char* name) {
  return GameObject::Create(name)->AddComponent<T>();
}

// Feeds OnAdPaidEvent one good message and three bad ones. The amount is in millionths, so 500
// becomes 0.0005. Two fields are not enough by themselves: abc|USD is refused because its amount
// is not a number.
TEST_F(AdsTest, APaidMessageIsReportedOnlyWhenItHasTwoFields) {
  struct Case {
    const char* message;
    bool reported;
    double revenue;
    const char* currency;
  };
  auto* banner = MakeBridge<NativeBanner>("NativeBanner");
  Step();
  for (Case c : {Case{"500|EUR", true, 0.0005, "EUR"}, Case{"1|2|3", false, 0, ""},
                 Case{"500", false, 0, ""}, Case{"abc|USD", false, 0, ""}}) {
    SCOPED_TRACE(c.message);
    // Cleared for each case so that a warning from an earlier message cannot satisfy the check
    // below.
    log.Clear();
    // Both files grow from case to case, so each message is judged by the lines it adds: one to
    // each file when accepted, none when refused.
    const size_t records = Lines(Attribution::kFileName).size();
    const size_t events = Lines(Analytics::kFileName).size();
    banner->OnAdPaidEvent(c.message);
    ASSERT_EQ(Lines(Attribution::kFileName).size(), records + (c.reported ? 1 : 0));
    ASSERT_EQ(Lines(Analytics::kFileName).size(), events + (c.reported ? 1 : 0));
    EXPECT_EQ(log.Contains(LogLevel::Warning, "OnAdPaidEvent received malformed message: "),
              !c.reported);
    // A refused message adds no line, so back() would give the line of an earlier case, or fail on
    // an empty list.
    if (!c.reported) continue;
    auto record = Lines(Attribution::kFileName).back();
    EXPECT_EQ(record["revenue"], c.revenue);
    EXPECT_EQ(record["currency"], "USD") << "whatever currency the message names";
    EXPECT_EQ(record["source"], AdRevenueSource::kAdNetwork);
    auto event = Lines(Analytics::kFileName).back();
    EXPECT_EQ(event["event"], AdsConst::AD_IMPRESSION);
    // The analytics event keeps the currency named in the message, whereas the attribution record
    // above is labelled USD; the amount is the same in both.
    EXPECT_EQ(event["params"].dump(),
              R"({"ad_platform":"nativeAd","currency":"EUR","value":0.0005})");
  }
}

TEST_F(AdsTest, AFailedLoadIsRetriedThreeTimesTenSecondsApart) {
  // Makes each load fail, so the retry chain runs to its end.
  AdFill::settings().mode = AdFillMode::None;
  auto* banner = MakeBridge<NativeBanner>("NativeBanner");
  const char* failed = "Không tải được quảng cáo banner";
  auto failures = [&] {
    int n = 0;
    for (const auto& e : log.entries()) n += e.message == failed;
    return n;
  };
  // The first load fails within 1 s. At 10.3 s the count is still 1, by 11.3 s the first retry has
  // failed too, and the next 100 s leave ample room for the other two: 1 + 3 = 4.
  Advance(1.0);
  EXPECT_EQ(failures(), 1);
  Advance(9.3);
  EXPECT_EQ(failures(), 1) << "the retry waits 10 s";
  Advance(1.0);
  EXPECT_EQ(failures(), 2);
  Advance(100.0);
  EXPECT_EQ(failures(), 4) << "three retries, no fourth";
  EXPECT_EQ(banner->retryCount, 3);

  // Showing before anything loaded asks for a load instead.
  const int loadingBefore =
      static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(), [](const auto& e) {
        return e.message == "Đang tải quảng cáo banner";
      }));
  // The retries are used up by now, yet an explicit request to show still starts exactly one new
  // load.
  banner->ShowNativeBanner();
  Step(2);
  EXPECT_TRUE(log.Contains("Show Nativ Banner:False"));
  const int loadingAfter =
      static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(), [](const auto& e) {
        return e.message == "Đang tải quảng cáo banner";
      }));
  EXPECT_EQ(loadingAfter, loadingBefore + 1);
}

TEST_F(AdsTest, AFullScreenNativeAdHoldsTheGameUntilItClosesOrFailsToShow) {
  auto* native = MakeBridge<NativeInterstitial>("NativeInterstitial");
  int closed = 0;
  // Asked to show before its first load has finished: nothing comes up, and the game goes on.
  Step();
  native->OnInterCloseEvent = [&] { ++closed; };
  // The time scale drops to 0 at once, before it is known whether an ad can appear. The failure to
  // show must therefore undo it, or the game would stay frozen.
  native->ShowNativeFull();
  EXPECT_EQ(Time::timeScale, 0.f);
  Step(2);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(native->OnInterCloseEvent, nullptr);

  Advance(12.0);  // the retried load
  ASSERT_TRUE(native->IsNativeFullLoaded());
  // The callback was cleared after the failed attempt, so it has to be set again for each showing.
  // That makes it run once per attempt and brings the count to 2.
  native->OnInterCloseEvent = [&] { ++closed; };
  native->ShowNativeFull();
  Advance(1.0);
  EXPECT_EQ(Time::timeScale, 0.f);
  ASSERT_NE(Screen(), nullptr);
  WatchToTheEnd();
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(closed, 2);
  Advance(1.0);
  EXPECT_TRUE(native->IsNativeFullLoaded()) << "the next ad loads a frame after the close";
}

TEST_F(AdsTest, WithoutTheLibraryEveryBridgeStaysInert) {
  // Must come before the bridges are created, because they look for the library when they start
  // and log the warning then.
  AndroidBridge::ClearClasses();
  auto* native = MakeBridge<NativeInterstitial>("NativeInterstitial");
  auto* collap = MakeBridge<NativeCollap>("NativeCollap");
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no native-ad library object"));
  EXPECT_FALSE(native->IsNativeFullLoaded());
  EXPECT_FALSE(collap->IsNativeCollapLoaded());
  // With no library nothing would ever report a close, so the call must leave the time scale at 1
  // instead of pausing the game.
  native->ShowNativeFull();
  EXPECT_EQ(Time::timeScale, 1.f);
  collap->HideNativeCollap();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ManagerAdsTest, WithoutTheLibraryTheAppOpenPlacementSkipsNativeAds) {
  AndroidBridge::ClearClasses();
  Boot();
  // With no native ad to offer, the placement must still run its callbacks once, so that whatever
  // waits for the ad goes on, and no ad screen comes up.
  ads->showOpenAds = 2;
  int ran = 0;
  ads->onShowOpenAds.push_back([&] { ++ran; });
  ads->ShowAppOpenAd();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(AdsTest, AFoldedCollapsibleBannerLoadsTheNextOne) {
  auto* collap = MakeBridge<NativeCollap>("NativeCollap");
  Advance(1.0);
  ASSERT_TRUE(collap->IsNativeCollapLoaded());
  collap->ShowNativeCollap();
  // The fold at 5 s leaves about 1 s for the next load, which brings the finished-loading message
  // to two: the first ad and its successor.
  Advance(6.0);  // the stand-in folds it after 5 s and says so
  EXPECT_EQ(std::count_if(log.entries().begin(), log.entries().end(),
                          [](const auto& e) { return e.message == "Tải xong quảng cáo collap"; }),
            2);
}

}  // namespace
}  // namespace hc::test
