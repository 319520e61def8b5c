#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hc {

class AdBox;

// The desktop stand-in for the ad-mediation SDK: interstitial, rewarded, a banner and a medium
// rectangle, each by ad unit id. Loads answer after a simulated latency (see AdFill); every event
// is raised on the main thread on a later frame. A full-screen ad is the placeholder screen of
// AdPlaceholder.h; revenue is a made-up figure from the stand-in network.
struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // "INTER", "REWARDED", "BANNER", "MREC"
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  double revenue = 0;  // USD
};
struct MediationError {
  int code = 0;
  std::string message;
};
struct MediationReward {
  std::string label = "reward";
  int amount = 1;
};

class AdMediation : public EngineSystem {
 public:
  static constexpr const char* kPlatformName = "desktop-mediation";
  static constexpr const char* kNetworkName = "DesktopStandIn";

  static AdMediation& Get();

  // The events of one ad format. Handlers take the ad unit id first.
  struct FormatEvents {
    Event<const std::string&, const MediationAdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const MediationError&> OnAdLoadFailedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdDisplayedEvent;
    Event<const std::string&, const MediationError&, const MediationAdInfo&> OnAdDisplayFailedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdClickedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const MediationReward&, const MediationAdInfo&>
        OnAdReceivedRewardEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdExpandedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdCollapsedEvent;
  };
  FormatEvents Interstitial, Rewarded, Banner, MRec;
  Event<> OnSdkInitializedEvent;

  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  // Starts the SDK; OnSdkInitializedEvent follows on a later frame. Without a key it logs an error
  // and never initialises, as the real SDK does.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
  bool hasUserConsent() const { return hasUserConsent_; }

  void LoadInterstitial(const std::string& unit);
  bool IsInterstitialReady(const std::string& unit) const;
  void ShowInterstitial(const std::string& unit);
  void LoadRewardedAd(const std::string& unit);
  bool IsRewardedAdReady(const std::string& unit) const;
  void ShowRewardedAd(const std::string& unit);

  enum class BannerPosition { BottomCenter, TopCenter };
  // Creating a banner starts its load; it stays hidden until ShowBanner.
  void CreateBanner(const std::string& unit, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unit, Color color);
  void LoadBanner(const std::string& unit);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);
  void DestroyBanner(const std::string& unit);
  // A 300 × 250 rectangle whose top-left corner is (x, y) density-independent units from the
  // screen's; creating it starts its load.
  void CreateMRec(const std::string& unit, float x, float y);
  void ShowMRec(const std::string& unit);
  void HideMRec(const std::string& unit);
  void DestroyMRec(const std::string& unit);

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Unit {
    State state = State::Idle;
    uint64_t generation = 0;  // a load answered after a destroy is dropped
    MediationAdInfo info;
    Ref<AdBox> box;
  };
  enum class Format { Interstitial, Rewarded, Banner, MRec };
  Unit& UnitFor(const std::string& unit, Format format);
  FormatEvents& EventsFor(Format format);
  void Load(const std::string& unit, Format format);
  void ShowFullScreen(const std::string& unit, Format format);
  void Closed(const std::string& unit, Format format, bool watched);
  bool IsReady(const std::string& unit) const;
  AdBox* BoxOf(const std::string& unit) const;
  void ShowBox(const std::string& unit, FormatEvents& events);

  std::map<std::string, Unit> units_;
  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool hasUserConsent_ = false;
  bool fullScreenUp_ = false;
};

}  // namespace hc
