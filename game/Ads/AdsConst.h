#pragma once

namespace hc {

// The ad layer's fixed texts: analytics events and parameters, remote keys, the consent key and
// the scene and trigger names it looks for.
struct AdsConst {
  static constexpr const char* SHOW_INTER = "SHOW_INTER";
  static constexpr const char* SHOW_REWARDED = "SHOW_REWARDED";
  static constexpr const char* AD_IMPRESSION = "ad_impression";

  static constexpr const char* KEY_TIME_SHOW_ADS = "Time_Show_Ads";
  static constexpr const char* KEY_ACTIVE_OPEN_ADS = "activeOpenads";
  static constexpr const char* KEY_ACTIVE_COLLAPSE_BANNER = "activeCollapseBanner";
  static constexpr const char* KEY_ACTIVE_NATIVE = "activeNative";
  static constexpr const char* KEY_SHOW_BANNER = "showBanner";
  static constexpr const char* KEY_V1 = "v1";
  static constexpr const char* KEY_V2 = "v2";
  static constexpr const char* KEY_V3 = "v3";
  static constexpr const char* KEY_CTA_POS = "ctaPos";
  static constexpr const char* KEY_CLOSE_BUTTON_SIZE = "setCloseButtonSize";

  static constexpr const char* CONSENT_KEY = "IABTCF_AddtlConsent";
  static constexpr const char* CONSENT_PROVIDER = "2878";

  static constexpr const char* GAME_SCENE = "Game";
  static constexpr const char* ADS_NOT_READY_TRIGGER = "ads";
};

}  // namespace hc
