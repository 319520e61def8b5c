/*
 * Declares the native banner as a thin layer over NativeAdBridge, which supplies the library
 * object, the calls by name and the retry.
 */
#pragma once

#include "engine/data/FieldsFwd.h"
#include "game/NewAds/Native/NativeAdBridge.h"

namespace hc {

// The native banner: loads at start and reloads on its own.
class NativeBanner : public NativeAdBridge {
 public:
  NativeBanner();
  static void Describe(Fields<NativeBanner>& f);

  void LoadNativeBanner();
  void SetAutoReload(bool on);
  // Takes milliseconds as text, unlike the inherited retryDelay, which is a number of seconds.
  void SetTimeReloadBanner(const std::string& milliseconds);
  bool IsNativeBannerLoaded();
  void ShowNativeBanner();
  void DestroyNativeBanner();
  void Hide();
  void Show();

  void Start() override;
  void onAdLoading() override;
  void onLoadSuccess() override;
  void onLoadFail() override;
  void onAdClosed() override;
  void OnAdPaidEvent(const std::string& message) override;

 protected:
  // Lets the base class start this banner's load without knowing its type.
  void Load() override { LoadNativeBanner(); }
};

}  // namespace hc
