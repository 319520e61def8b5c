#pragma once

#include <string>

namespace hc {

// The ad layer's build settings (SDK key, ad units, the attribution app token, the native-ad
// library's classes and keys), read once from assets/ads/settings.json. A missing or bad file or
// field logs the problem and leaves that value empty, which keeps that service off.
struct AdSettings {
  std::string sdkKey;
  std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdsAdUnitId, mrecAdUnitId;
  std::string appOpenAdUnitId, networkBannerAdUnitId, mrecBannerAdUnitId;
  std::string appToken;
  std::string nativeKeys;
  std::string nativeFullClass, nativeBannerClass, nativeCollapseClass;

  static const AdSettings& Get();
  // Reads `path` now (tests; Get reads the asset file on first use).
  static AdSettings Load(const std::string& path);
};

}  // namespace hc
