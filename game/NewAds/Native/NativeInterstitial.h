#pragma once

#include <functional>

#include "engine/data/FieldsFwd.h"
#include "game/NewAds/Native/NativeAdBridge.h"

namespace hc {

// The full-screen native ad. While it is up the game stands still (time scale 0); closing it
// restores the time scale and loads the next ad a frame later, so one is normally ready again.
class NativeInterstitial : public NativeAdBridge {
 public:
  // One-shot continuations set by ManagerAds right before a showing.
  std::function<void()> OnInterCloseEvent;
  std::function<void()> OnInterLoadedEvent;
  std::function<void()> OnInterLoadedFailEvent;

  NativeInterstitial();
  static void Describe(Fields<NativeInterstitial>& f);

  void LoadNativeAd();
  bool IsNativeFullLoaded();
  void ShowNativeFull();
  void SetControlParram(bool v1, bool v2, bool v3, const std::string& ctaPos,
                        const std::string& setCloseButtonSize);

  void Start() override;
  void onAdLoading() override;
  void onLoadSuccess() override;
  void onLoadFail() override;
  void onAdShowFailed() override;
  void onAdClosed() override;
  void OnAdPaidEvent(const std::string& message) override;

 protected:
  void Load() override { LoadNativeAd(); }

 private:
  Routine IELoadNextFrame();
};

}  // namespace hc
