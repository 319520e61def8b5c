/*
 * Shows a full-screen native ad and stops game time until the library reports that it closed or
 * could not be shown. Callers set the one-shot continuations before showing, and each is cleared
 * before it runs. Closing leads to a new load on the next frame, while a failed load or showing
 * goes through the shared, limited retry.
 */
#include "game/NewAds/Native/NativeInterstitial.h"

#include "game/Ads/AdSettings.h"
#include "game/NewAds/Native/NativeAdBridgeFields.h"

namespace hc {
namespace {
// Runs a one-shot continuation and forgets it first, so it may set a new one.
void RunOnce(std::function<void()>& slot) {
  auto f = std::move(slot);
  // A moved-from std::function may hold anything, so the slot is emptied explicitly.
  slot = nullptr;
  if (f) f();
}
}  // namespace

NativeInterstitial::NativeInterstitial() { libraryClass = AdSettings::Get().nativeFullClass; }

void NativeInterstitial::Start() { StartBridge(false); }

void NativeInterstitial::LoadNativeAd() { CallWithName("loadNativeFull"); }

bool NativeInterstitial::IsNativeFullLoaded() { return Query("isNativeFullLoaded"); }

void NativeInterstitial::ShowNativeFull() {
  // Without a library object no callback would come to restore the time scale, so the game must
  // not be stopped here.
  if (!nativeAdUtils) return;
  CallWithName("showNativeFull");
  Time::timeScale = 0.f;
}

void NativeInterstitial::SetControlParram(bool v1, bool v2, bool v3, const std::string& ctaPos,
                                          const std::string& setCloseButtonSize) {
  Call("setControlParams", {v1, v2, v3, ctaPos});
  Call("setCloseButtonSize", {setCloseButtonSize});
}

void NativeInterstitial::onAdLoading() { Log::Info("Đang tải quảng cáo interstital"); }

void NativeInterstitial::onLoadSuccess() {
  Log::Info("Tải xong quảng cáo interstital");
  retryCount = 0;
  RunOnce(OnInterLoadedEvent);
}

void NativeInterstitial::onLoadFail() {
  Log::Info("Không tải được quảng cáo interstital");
  // The retry goes on even though the failure continuation runs at once. OnInterLoadedEvent is
  // kept, so a retry that succeeds can still run it.
  Retry();
  RunOnce(OnInterLoadedFailEvent);
}

void NativeInterstitial::onAdShowFailed() {
  Log::Info("Không có quảng cáo để hiển thị interstital");
  Retry();
  // Nothing is on the screen, so nothing will close: the game goes on and whoever waits for this
  // showing (the cover, the caller's continuation) is released now.
  Time::timeScale = 1.f;
  // Dropped so that the retry's later success does not run a continuation meant for this showing.
  // This comes before the two calls below, which may set a new one.
  OnInterLoadedEvent = nullptr;
  RunOnce(OnInterCloseEvent);
  RunOnce(OnInterLoadedFailEvent);
}

void NativeInterstitial::onAdClosed() {
  Log::Info("Đóng quảng cáo");
  // Time runs again before the continuation, so that code does not start in a stopped game.
  Time::timeScale = 1.f;
  RunOnce(OnInterCloseEvent);
  StartCoroutine(IELoadNextFrame());
}

Routine NativeInterstitial::IELoadNextFrame() {
  co_await WaitForNextFrame();
  LoadNativeAd();
}

void NativeInterstitial::OnAdPaidEvent(const std::string& message) {
  Log::Info("On Ad Paid Event Inter");
  if (auto revenue = ReportPaid(message)) Log::Info("Inter Value:", *revenue);
}

void NativeInterstitial::Describe(Fields<NativeInterstitial>& f) {
  DescribeNativeAdBridge(f);
  f.Method("LoadNativeAd", &NativeInterstitial::LoadNativeAd)
      .Method("ShowNativeFull", &NativeInterstitial::ShowNativeFull);
}

}  // namespace hc
