/*
 * Drives the banner object of the native-ad library through the shared bridge. Start requests the
 * first load and turns on auto reload; a failed load goes to the shared retry, and a successful
 * one resets its count. Showing depends on the library's own answer about whether an ad is loaded,
 * as no loaded flag is kept here.
 */
#include "game/NewAds/Native/NativeBanner.h"

#include "game/Ads/AdSettings.h"
#include "game/NewAds/Native/NativeAdBridgeFields.h"

namespace hc {

NativeBanner::NativeBanner() { libraryClass = AdSettings::Get().nativeBannerClass; }

void NativeBanner::Start() {
  StartBridge(true);
  if (nativeAdUtils) SetAutoReload(true);
}

void NativeBanner::LoadNativeBanner() { CallWithName("loadNativeBanner"); }
void NativeBanner::SetAutoReload(bool on) { Call("setAutoReload", {on}); }
void NativeBanner::SetTimeReloadBanner(const std::string& ms) { Call("setTimeReload", {ms}); }
bool NativeBanner::IsNativeBannerLoaded() { return Query("isNativeBannerLoaded"); }

// Shows the banner only if it is already loaded. Otherwise it just requests a load, and
// onLoadSuccess does not show the result, so the caller has to ask again.
void NativeBanner::ShowNativeBanner() {
  const bool loaded = IsNativeBannerLoaded();
  Log::Info("Show Nativ Banner:", loaded ? "True" : "False");
  if (loaded)
    CallWithName("showNativeBanner");
  else
    LoadNativeBanner();
}

// Hides the current banner and requests the next at once, whereas Hide below requests no load.
void NativeBanner::DestroyNativeBanner() {
  Call("hideNativeBanner");
  LoadNativeBanner();
}

void NativeBanner::Hide() { Call("inactiveNativeBanner"); }

void NativeBanner::Show() {
  Log::Info("Show Native Banner");
  Call("activeNativeBanner");
}

void NativeBanner::onAdLoading() { Log::Info("Đang tải quảng cáo banner"); }

void NativeBanner::onLoadSuccess() {
  Log::Info("Tải xong quảng cáo banner");
  // Gives the next run of failures its full number of retries.
  retryCount = 0;
}

void NativeBanner::onLoadFail() {
  Log::Info("Không tải được quảng cáo banner");
  Retry();
}

void NativeBanner::onAdClosed() { Log::Info("Đóng quảng cáo banner"); }

void NativeBanner::OnAdPaidEvent(const std::string& message) {
  Log::Info("On Ad Paid Event Banner");
  ReportPaid(message);
}

void NativeBanner::Describe(Fields<NativeBanner>& f) {
  DescribeNativeAdBridge(f);
  f.Method("LoadNativeBanner", &NativeBanner::LoadNativeBanner)
      .Method("ShowNativeBanner", &NativeBanner::ShowNativeBanner)
      .Method("DestroyNativeBanner", &NativeBanner::DestroyNativeBanner)
      .Method("Hide", &NativeBanner::Hide)
      .Method("Show", &NativeBanner::Show);
}

}  // namespace hc
