/*
 * Drives the collapsible banner of the native-ad library. Start requests the first ad, and both
 * hiding and folding down request another. A successful load resets the retry count and runs the
 * stored continuation, while closing is only logged.
 */
#include "game/NewAds/Native/NativeCollap.h"

#include "engine/platform/MainThreadDispatcher.h"
#include "game/Ads/AdSettings.h"
#include "game/NewAds/Native/NativeAdBridgeFields.h"

namespace hc {

NativeCollap::NativeCollap() { libraryClass = AdSettings::Get().nativeCollapseClass; }

void NativeCollap::Start() { StartBridge(true); }

void NativeCollap::LoadNativeCollap() { CallWithName("loadCollapse"); }
bool NativeCollap::IsNativeCollapLoaded() { return Query("isNativeCollapseLoaded"); }

// Does not ask whether an ad is loaded; a caller that cares checks IsNativeCollapLoaded first.
void NativeCollap::ShowNativeCollap() {
  Log::Info("Show Native Collap");
  CallWithName("showCollapse");
}

void NativeCollap::HideNativeCollap() {
  Call("hideNativeCollapse");
  LoadNativeCollap();
}

void NativeCollap::SetControlParram(bool v1, bool v2, bool v3, const std::string& ctaPos) {
  Call("setControlParams", {v1, v2, v3, ctaPos});
}

void NativeCollap::onAdLoading() { Log::Info("Đang tải quảng cáo collap"); }

void NativeCollap::onLoadSuccess() {
  retryCount = 0;
  Log::Info("Tải xong quảng cáo collap");
  // Despite its name, this continuation runs when a load succeeds, not on closing. It is moved out
  // and the member cleared before the call, so it runs once and may store a new one for the next
  // load.
  auto action = std::move(OnCloseNativeCollapAction);
  OnCloseNativeCollapAction = nullptr;
  if (action) action();
}

void NativeCollap::onLoadFail() {
  Log::Info("Không tải được quảng cáo collap");
  Retry();
}

void NativeCollap::onAdClosed() { Log::Info("Đóng quảng cáo collap"); }

void NativeCollap::onMinimize() {
  // The library may call this from its own thread: the load goes through the main thread's queue.
  MainThreadDispatcher::Get().Enqueue([self = Ref<NativeCollap>(this)] {
    if (NativeCollap* c = self.Get()) c->LoadNativeCollap();
  });
}

void NativeCollap::OnAdPaidEvent(const std::string& message) {
  Log::Info("On Ad Paid Event Collap");
  ReportPaid(message);
}

void NativeCollap::Describe(Fields<NativeCollap>& f) {
  DescribeNativeAdBridge(f);
  f.Method("LoadNativeCollap", &NativeCollap::LoadNativeCollap)
      .Method("ShowNativeCollap", &NativeCollap::ShowNativeCollap)
      .Method("HideNativeCollap", &NativeCollap::HideNativeCollap);
}

}  // namespace hc
