#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace hc {

class AdBox;

// The desktop stand-in for the ad-network SDK: the app-open ad, the adaptive (collapsible) bottom
// banner, revenue in micros, the consent information and form, and the application-state
// notifier. Answers come on the main thread on a later frame; fills follow AdFill.

// An impression's value: micros of the currency (10 000 micros are 0.01).
struct AdValue {
  int64_t value = 0;
  std::string currencyCode = "USD";
  int precision = 1;
};
struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "Code: " + std::to_string(code) + ", " + message; }
};
struct AdRequest {
  std::map<std::string, std::string> extras;
};

class AdNetwork {
 public:
  static constexpr const char* kName = "DesktopAdNetwork";
  // Starts the SDK; `onInitialized` runs on a later frame.
  static void Initialize(std::function<void()> onInitialized);
  // Pausing the app under a full-screen ad is only honoured on one mobile platform; the desktop
  // keeps the setting and does nothing with it.
  static void SetAppPauseOnBackground(bool pause);
  // The stand-in always raises its events on the main thread; the switch is kept for the record.
  static void SetRaiseEventsOnMainThread(bool onMainThread);
  static bool appPauseOnBackground();
};

// A full-screen ad shown when the app opens or returns. It expires four hours after it loaded.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
 public:
  static constexpr double kLifetimeSeconds = 4 * 3600;
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void Load(const std::string& unit, const AdRequest& request, LoadCallback callback);

  Event<const AdValue&> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdError&> OnAdFullScreenContentFailed;

  bool CanShowAd() const;
  void Show();
  void Destroy();
  std::string GetResponseInfo() const;

 private:
  std::string unit_;
  double loadedAt_ = 0;
  bool used_ = false;
  bool destroyed_ = false;
};

// The ad size of the network's adaptive banner, in density-independent units.
struct AdSize {
  int width = 320;
  int height = 50;
  // The anchored adaptive size for the current orientation at this width: taller on wide screens.
  static AdSize CurrentOrientationAnchoredAdaptive(int width);
  static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Bottom, Top, Custom };

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // A banner anchored at `position`, or at (x, y) units from the screen's top-left corner.
  static std::shared_ptr<BannerView> Create(const std::string& unit, AdSize size,
                                            AdPosition position);
  static std::shared_ptr<BannerView> Create(const std::string& unit, AdSize size, int x, int y);
  ~BannerView();

  Event<> OnBannerAdLoaded;
  Event<const AdError&> OnBannerAdLoadFailed;
  Event<const AdValue&> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool visible() const;
  bool collapsible() const { return collapsible_; }
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  std::string GetResponseInfo() const;

 private:
  void Place();
  std::string unit_;
  AdSize size_;
  AdPosition position_ = AdPosition::Bottom;
  int x_ = 0, y_ = 0;
  Ref<AdBox> box_;
  bool hidden_ = false;
  bool loaded_ = false;
  bool collapsible_ = false;
  bool destroyed_ = false;
  uint64_t loads_ = 0;
};

// The user's consent for personalised ads, as the network's consent platform keeps it.
struct FormError {
  int code = 0;
  std::string message;
};
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};
class ConsentInformation {
 public:
  static void Reset();
  // Asks the consent platform whether a form is needed; `done` runs on a later frame with an
  // error, or with none.
  static void Update(const ConsentRequestParameters& request,
                     std::function<void(std::optional<FormError>)> done);
  static bool CanRequestAds();
};
class ConsentForm {
 public:
  // The desktop is outside every consent region: no form is ever required, so none is shown and
  // `dismissed` runs on a later frame (with an error only when a flaky fill says so).
  static void LoadAndShowConsentFormIfRequired(
      std::function<void(std::optional<FormError>)> dismissed);
};

enum class AppState { Background, Foreground };
// Application-state changes, fed by the window's focus events.
class AppStateEventNotifier {
 public:
  static Event<AppState>& AppStateChanged();
  static const char* Name(AppState state);
};

}  // namespace hc
