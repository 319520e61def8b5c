#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdNetwork.h"

namespace hc {

class NativeBanner;
class NativeCollap;
class NativeInterstitial;

// The game's one door to advertising. Game code calls the few operations of the first block on
// ManagerAds::ins; the rest drives the outside SDKs: start-up and consent, loading with bounded
// retries, the ad timer, the app-open placement, banners, and revenue reports to the attribution
// SDK and the analytics service. The first instance lives for the whole process; a later one
// destroys its own object at once.
class ManagerAds : public MonoBehaviour {
 public:
  static inline Ref<ManagerAds> ins;
  // Set by the home screen each time its opening load finishes; never cleared.
  static inline bool showAppOpenAdsFirst = false;

  // --- What the game calls ---
  static void Describe(Fields<ManagerAds>& f);

  // The live instance for `caller`, or null when the scene has none: the first miss of the run
  // logs one line naming the caller, and the ad is skipped.
  static ManagerAds* Reach(const char* caller);

  void ShowRewarded(std::function<void(bool)> callback);
  bool IsRewardedAdReady() const;
  void ShowInterstitial(std::function<void()> callback);
  bool IsInterstitialReady() const;
  void AutoShowInter(bool resetTime);
  void StopShowInter();
  void ResetTimeShowAds();
  void LoadBannerAd();
  void ShowMRecAds();
  void HideMRecAds();
  void ShowAppOpenAd();

  // --- Settings (defaults from assets/ads/settings.json; the scene may override) ---
  std::string SDK_KEY;
  std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdsAdUnitId, mrecAdUnitId;
  Color colorBanner{255, 255, 255, 1};
  std::string _adUnitId;        // ad-network app-open unit
  std::string _bannerAdUnitId;  // ad-network banner unit
  Ref<NativeInterstitial> nativeInter;
  Ref<NativeBanner> nativeBanner;
  Ref<NativeCollap> nativeCollap;
  Ref<GameObject> canvasChe;  // cover while a full-screen ad is up
  // The ads-not-ready notices: the HUD's in the scene "Game", the home screen's elsewhere. Each
  // screen sets its own when it wakes.
  Ref<Animator> hudAdsNotReady;
  Ref<Animator> homeAdsNotReady;
  // Where the consent string is kept: Android's shared preferences, the preference store (iOS),
  // or nowhere (every other platform: consent is given and no form is shown).
  enum class ConsentStore { None, AndroidSharedPreferences, PreferenceStore };
  ConsentStore consentStore = ConsentStore::None;

  // --- Tuned by remote configuration ---
  int timeShowAds = 30;
  int showOpenAds = 0;
  bool showNativeInter = true;
  bool showBanner = true;
  bool v1 = false, v2 = false, v3 = false;
  std::string ctaPos;
  std::string setCloseButtonSize;
  bool showCollapsible() const { return showCollapsible_; }
  void showCollapsible(bool value);
  void SetControlParram();

  // --- State ---
  int retryAttemptInterstitialAd = 0;
  int retryAttemptRewardedAds = 0;
  bool IsInterReady = false;
  bool canShowInter = true;
  bool receivedRewardComplete = false;
  std::function<void()> OnInterstitialClosed;
  std::function<void(bool)> OnCompleteRewardMethod;
  std::vector<std::function<void()>> onShowOpenAds;
  Coroutine corShowInter;
  float remainingTime = 0;
  int countLoadMrecAd = 0;
  bool BannerMRECLoaded = false;
  std::shared_ptr<AppOpenAd> appOpenAd;
  int countLoadOpenAds = 0;
  std::shared_ptr<BannerView> bannerView;
  int countLoadBannerAds = 0;
  bool bannerAdLoaded = false;
  bool showingNativeBanner = false, showingCollapsibleBanner = false,
       showingNativeCollapsibleBanner = false;

  // The special-item offer at the end of a countdown in the scene "Game": the kind drawn (0 gas,
  // 1 beehive, 2 electric gun). The gameplay UI opens its popup from here.
  Event<int> OnSpecialOffer;

  // --- The rest of the manager ---
  void LoadAds();
  void InitializeInterstitialAds() { LoadInterstitial(); }
  void InitializeRewardedAds() { LoadRewardedAd(); }
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadBanner();
  void ShowBanner(bool collapsible);
  void ShowBannerAd();
  void HideBannerAd();
  void HideBanner();
  void DestroyBanner();
  void DestroyMRecAds();
  void ReLoadOpenAds();
  void LoadAppOpenAd();
  void CheckAndShowAppOpenAd();
  void OpenAdCallBack();
  void Show2Native(std::function<void()> callback);
  void OnAppStateChanged(AppState state);

  bool isCMPConsent();
  static bool ConsentFromString(const std::string& consent);
  void StartCMP();
  void ResetCMP();
  void InitAds();
  void InitAnalytics();
  void InitLoadAds();
  void InitializeMediation();
  void InitializeMRecAds();
  void LoadMRecAds();
  void InitEvents();
  void CreateBannerView();
  void DestroyBannerView();
  void ListenToAdEvents();

  void OnMediationRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
  void SendMediationRevenueToAttribution(const MediationAdInfo* adInfo);
  void SendMediationRevenueToAnalytics(const MediationAdInfo* adInfo);
  void SendNetworkRevenue(const AdValue* args);
  void SendNetworkRevenueToAttribution(const AdValue* args);
  void SendNetworkRevenueToAnalytics(const AdValue* args);
  // Micros to currency units the way the network's plugin does it: in single precision.
  static double NetworkRevenue(int64_t micros);

  // The notice for the active scene (null when its screen has not set one).
  Animator* AdsNotReadyNotice() const;

  ManagerAds();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool isInstance() const { return ins.Get() == this; }
  Routine IEShowInter();
  Routine IEDelayed(float seconds, std::function<void()> action);
  void RetryLoad(int& attempts, void (ManagerAds::*load)());
  void SetCanvasChe(bool active);
  void FinishInterstitial(std::function<void()> callback);
  bool NativeFullReady();
  static bool DeviceIsVietnamese();
  int PlacementMode();

  // Mediation handlers.
  void OnMediationInitialized();
  void OnInterstitialLoaded(const std::string&, const MediationAdInfo&);
  void OnInterstitialLoadFailed(const std::string&, const MediationError&);
  void OnInterstitialHidden(const std::string&, const MediationAdInfo&);
  void OnInterstitialDisplayFailed(const std::string&, const MediationError&,
                                   const MediationAdInfo&);
  void OnRewardedLoaded(const std::string&, const MediationAdInfo&);
  void OnRewardedLoadFailed(const std::string&, const MediationError&);
  void OnRewardedReward(const std::string&, const MediationReward&, const MediationAdInfo&);
  void OnRewardedHidden(const std::string&, const MediationAdInfo&);
  void OnRewardedDisplayFailed(const std::string&, const MediationError&, const MediationAdInfo&);
  void OnMRecLoaded(const std::string&, const MediationAdInfo&);
  void OnMRecLoadFailed(const std::string&, const MediationError&);
  void Ignore(const std::string&, const MediationAdInfo&) {}
  void IgnoreError(const std::string&, const MediationError&) {}

  bool showCollapsible_ = false;
  bool started_ = false;
  bool enabledOnce_ = false;
  bool warnedPlacement_ = false;
  static inline bool warnedMissing_ = false;
  // The caller's callback of the interstitial on the screen, for a showing that fails.
  std::function<void()> interstitialCaller_;
};

}  // namespace hc
