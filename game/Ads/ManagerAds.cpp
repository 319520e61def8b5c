/*
 * Runs the game's ads over two SDKs: mediation serves the interstitial, rewarded and MREC ads, and
 * the ad network serves the app-open ad and the adaptive banner. One live instance, held in ins,
 * starts both, and their events load the next ad, retry a failed load or report revenue.
 * Interstitials are gated by canShowInter, which the countdown routine turns on and a show turns
 * off. An interstitial caller's callback is parked in members while the ad is up; app-open callers
 * wait in a list that is released when the placement ends.
 */
#include "game/Ads/ManagerAds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/InGameAdvertising.h"
#include "game/Ads/AdSettings.h"
#include "game/Ads/AdsConst.h"
#include "game/Core/SoundManager.h"
#include "game/NewAds/Native/NativeBanner.h"
#include "game/NewAds/Native/NativeCollap.h"
#include "game/NewAds/Native/NativeInterstitial.h"
#include "game/Utils/PlayerPrefsNative.h"

namespace hc {
namespace {

// The test is by the scene's exact name. Renaming the scene would switch off the countdown's offer
// and the timer restart after an interstitial, and would pick the home notice in place of the HUD
// one.
bool InGameScene() { return SceneManager::GetActiveScene().name() == AdsConst::GAME_SCENE; }

// An SDK answer for this manager, dropped when the manager is gone by the time it comes.
template <typename F>
auto Guarded(ManagerAds* self, F f) {
  // The Ref is resolved on each call, so f gets a live manager as its first argument, followed by
  // whatever the SDK passed. The closure owns f and can outlive the function that built it.
  return [ref = Ref<ManagerAds>(self), f = std::move(f)](auto&&... args) {
    if (ManagerAds* m = ref.Get()) f(*m, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

ManagerAds::ManagerAds() {
  const AdSettings& s = AdSettings::Get();
  SDK_KEY = s.sdkKey;
  bannerAdUnitId = s.bannerAdUnitId;
  interstitialAdUnitId = s.interstitialAdUnitId;
  rewardedAdsAdUnitId = s.rewardedAdsAdUnitId;
  mrecAdUnitId = s.mrecAdUnitId;
  // These two ids go to the ad network's own app-open ad and banner. The ids above go to
  // mediation, whose banner is a separate one with its own id.
  _adUnitId = s.appOpenAdUnitId;
  _bannerAdUnitId = s.networkBannerAdUnitId;
}

ManagerAds* ManagerAds::Reach(const char* caller) {
  ManagerAds* live = ins.Get();
  // The warning is given once, so a caller that asks again and again does not flood the log.
  // Callers get null when there is no manager and have to check for it.
  if (!live && !warnedMissing_) {
    warnedMissing_ = true;
    Log::Warning(caller, ": there is no ManagerAds in this scene; ads are skipped");
  }
  return live;
}

// ---------------------------------------------------------------- start-up

void ManagerAds::Awake() {
  // The first instance to wake survives scene loads, and a later copy destroys its own object.
  // OnEnable and Start test isInstance() as well, so a copy that still gets those calls starts no
  // SDK a second time.
  if (!ins) {
    ins = this;
    DontDestroyOnLoad(gameObject());
  } else if (!isInstance()) {
    Destroy(gameObject());
  }
}

void ManagerAds::OnEnable() {
  // OnEnable comes again whenever the object is switched back on; the flag keeps the SDK settings
  // and the analytics check to a single run.
  if (!isInstance() || enabledOnce_) return;
  enabledOnce_ = true;
  InitAds();
  InitAnalytics();
}

void ManagerAds::Start() {
  if (!isInstance() || started_) return;
  started_ = true;
  InGameAdvertising::Initialize();
  StartCMP();
}

void ManagerAds::OnDestroy() {
  if (Engine::Exists())
    AppStateEventNotifier::AppStateChanged().Remove(this, &ManagerAds::OnAppStateChanged);
  // A duplicate that dies must not clear ins, which then points to the surviving manager.
  if (isInstance()) ins = nullptr;
}

void ManagerAds::InitAds() {
  AdNetwork::SetAppPauseOnBackground(true);
  // The handlers touch scene objects, the time scale and coroutines, so the ad network is told to
  // raise its events on the main thread.
  AdNetwork::SetRaiseEventsOnMainThread(true);
}

void ManagerAds::InitAnalytics() {
  Analytics::CheckAndFixDependenciesAsync([](DependencyStatus status) {
    Analytics::SetAnalyticsCollectionEnabled(true);
    if (status != DependencyStatus::Available)
      Log::Error("Could not resolve all analytics dependencies: ", Analytics::StatusName(status));
  });
}

bool ManagerAds::ConsentFromString(const std::string& consent) {
  return consent.find(AdsConst::CONSENT_PROVIDER) != std::string::npos || consent.size() > 3;
}

bool ManagerAds::isCMPConsent() {
  std::string consent;
  switch (consentStore) {
    case ConsentStore::None:
      // With no store to read, consent counts as given, and StartCMP then skips ResetCMP and its
      // form.
      return true;
    case ConsentStore::AndroidSharedPreferences:
      consent = PlayerPrefsNative::GetString(AdsConst::CONSENT_KEY, "");
      break;
    case ConsentStore::PreferenceStore:
      consent = PlayerPrefs::GetString(AdsConst::CONSENT_KEY, "");
      break;
  }
  Log::Error("CMPString: ", consent);
  return ConsentFromString(consent);
}

void ManagerAds::StartCMP() {
  Log::Error("CMP: START :isCMPConsent: ", isCMPConsent() ? "True" : "False");
  InitLoadAds();
  if (isCMPConsent())
    AdMediation::Get().SetHasUserConsent(true);
  else
    ResetCMP();
}

void ManagerAds::ResetCMP() {
  ConsentInformation::Reset();
  ConsentInformation::Update(
      ConsentRequestParameters{false},
      Guarded(this, [](ManagerAds& m, std::optional<FormError> error) {
        // This error comes before the time scale is touched, so there is nothing to restore on
        // this path.
        if (error) {
          AdMediation::Get().SetHasUserConsent(true);
          m.LoadInterstitial();
          m.LoadRewardedAd();
          Log::Error("Consent information update failed: ", error->message);
          return;
        }
        Time::timeScale = 0.f;  // the game stands still under the consent form
        ConsentForm::LoadAndShowConsentFormIfRequired(
            Guarded(&m, [](ManagerAds& m2, std::optional<FormError> formError) {
              if (formError) {
                // Each way out of the form has to set the time scale back to 1, here and at the
                // normal end below. A path without it would leave the game frozen, along with the
                // load retries and the ad countdown, which run on game time.
                Time::timeScale = 1.f;
                AdMediation::Get().SetHasUserConsent(true);
                m2.LoadInterstitial();
                m2.LoadRewardedAd();
                Log::Error("Consent form error: ", formError->message);
                return;
              }
              bool consent = false;
              // The stored consent is read again because the form may just have changed it. If ads
              // cannot be requested, consent stays false without a read.
              if (ConsentInformation::CanRequestAds()) {
                Log::Error("CMP: START 03 : ", m2.isCMPConsent() ? "True" : "False");
                consent = m2.isCMPConsent();
              }
              AdMediation::Get().SetHasUserConsent(consent);
              Time::timeScale = 1.f;
              m2.LoadInterstitial();
              m2.LoadRewardedAd();
            }));
      }));
}

void ManagerAds::InitLoadAds() {
  // The foreground listener and the first app-open load wait for the ad network's ready callback.
  // Mediation is started right after this call and does not wait for it.
  AdNetwork::Initialize(Guarded(this, [](ManagerAds& m) {
    AppStateEventNotifier::AppStateChanged().Add(&m, &ManagerAds::OnAppStateChanged);
    m.LoadAppOpenAd();
  }));
  Log::Info("Ad network initialising; starting the mediation SDK");
  InitializeMediation();
}

void ManagerAds::InitializeMediation() {
  AdMediation& sdk = AdMediation::Get();
  sdk.SetSdkKey(SDK_KEY);
  // The handler is added before InitializeSdk, so an initialisation that finishes quickly cannot
  // be missed.
  sdk.OnSdkInitializedEvent.Add(this, &ManagerAds::OnMediationInitialized);
  sdk.InitializeSdk();
}

void ManagerAds::OnMediationInitialized() {
  InitializeMRecAds();
  InitEvents();
}

void ManagerAds::InitializeMRecAds() {
  // The ad is created and hidden at once, so it can load ahead of time and stay out of sight until
  // ShowMRecAds.
  LoadMRecAds();
  HideMRecAds();
  auto& e = AdMediation::Get().MRec;
  e.OnAdLoadedEvent.Add(this, &ManagerAds::OnMRecLoaded);
  e.OnAdLoadFailedEvent.Add(this, &ManagerAds::OnMRecLoadFailed);
}

void ManagerAds::OnMRecLoaded(const std::string&, const MediationAdInfo&) {
  BannerMRECLoaded = true;
}

void ManagerAds::OnMRecLoadFailed(const std::string&, const MediationError&) {
  // A successful load does not reset this count. Counting from 0, failures one to three each load
  // again and the fourth is left alone.
  ++countLoadMrecAd;
  if (countLoadMrecAd <= 3) LoadMRecAds();
}

void ManagerAds::LoadMRecAds() {
  // dpi / 160 gives pixels per dp. The ad is 250 dp high, and half of the remaining height centres
  // it vertically: a screen 1920 px high at 320 dpi has density 2 and 960 dp, so y is (960 - 250)
  // * 0.5 = 355.
  const float density = Screen::dpi / 160.f;
  const float y = (Screen::height / density - 250.f) * 0.5f;
  AdMediation::Get().CreateMRec(mrecAdUnitId, 5.f, y);
}

void ManagerAds::InitEvents() {
  AdMediation& sdk = AdMediation::Get();
  LoadRewardedAd();
  auto& r = sdk.Rewarded;
  r.OnAdLoadedEvent.Add(this, &ManagerAds::OnRewardedLoaded);
  r.OnAdLoadFailedEvent.Add(this, &ManagerAds::OnRewardedLoadFailed);
  r.OnAdDisplayedEvent.Add(this, &ManagerAds::Ignore);
  r.OnAdClickedEvent.Add(this, &ManagerAds::Ignore);
  r.OnAdRevenuePaidEvent.Add(this, &ManagerAds::OnMediationRevenuePaidEvent);
  r.OnAdHiddenEvent.Add(this, &ManagerAds::OnRewardedHidden);
  r.OnAdDisplayFailedEvent.Add(this, &ManagerAds::OnRewardedDisplayFailed);
  r.OnAdReceivedRewardEvent.Add(this, &ManagerAds::OnRewardedReward);

  LoadInterstitial();
  auto& i = sdk.Interstitial;
  i.OnAdLoadedEvent.Add(this, &ManagerAds::OnInterstitialLoaded);
  i.OnAdLoadFailedEvent.Add(this, &ManagerAds::OnInterstitialLoadFailed);
  i.OnAdDisplayedEvent.Add(this, &ManagerAds::Ignore);
  i.OnAdClickedEvent.Add(this, &ManagerAds::Ignore);
  i.OnAdHiddenEvent.Add(this, &ManagerAds::OnInterstitialHidden);
  i.OnAdDisplayFailedEvent.Add(this, &ManagerAds::OnInterstitialDisplayFailed);
  i.OnAdRevenuePaidEvent.Add(this, &ManagerAds::OnMediationRevenuePaidEvent);

  // The mediation banner is made and paid for, but the game never shows it.
  sdk.CreateBanner(bannerAdUnitId, AdMediation::BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(bannerAdUnitId, colorBanner);
  auto& b = sdk.Banner;
  b.OnAdLoadedEvent.Add(this, &ManagerAds::Ignore);
  b.OnAdLoadFailedEvent.Add(this, &ManagerAds::IgnoreError);
  b.OnAdClickedEvent.Add(this, &ManagerAds::Ignore);
  b.OnAdRevenuePaidEvent.Add(this, &ManagerAds::OnMediationRevenuePaidEvent);
  b.OnAdExpandedEvent.Add(this, &ManagerAds::Ignore);
  b.OnAdCollapsedEvent.Add(this, &ManagerAds::Ignore);
}

// ---------------------------------------------------------------- interstitial and rewarded

void ManagerAds::LoadAds() {
  LoadInterstitial();
  LoadRewardedAd();
}

void ManagerAds::LoadInterstitial() { AdMediation::Get().LoadInterstitial(interstitialAdUnitId); }
void ManagerAds::LoadRewardedAd() { AdMediation::Get().LoadRewardedAd(rewardedAdsAdUnitId); }

bool ManagerAds::IsInterstitialReady() const {
  return AdMediation::Get().IsInterstitialReady(interstitialAdUnitId);
}
bool ManagerAds::IsRewardedAdReady() const {
  return AdMediation::Get().IsRewardedAdReady(rewardedAdsAdUnitId);
}

Routine ManagerAds::IEDelayed(float seconds, std::function<void()> action) {
  co_await WaitForSeconds(seconds);  // game time: retries wait while the game is paused
  action();
}

void ManagerAds::OnInterstitialLoaded(const std::string&, const MediationAdInfo&) {
  retryAttemptInterstitialAd = 0;
  // ShowAppOpenAd reads this flag to choose an ad, while ShowInterstitial asks the SDK itself and
  // clears the flag when it shows one.
  IsInterReady = true;
}

// Interstitial and rewarded share this, each with its own counter, which a successful load of that
// kind sets back to 0. The counter is used before the wait; the delayed lambda keeps just the
// manager and the member pointer.
void ManagerAds::RetryLoad(int& attempts, void (ManagerAds::*load)()) {
  ++attempts;
  // 2, 4, 8, 16, 32, then 64 s of game time for every later failure in a row.
  const float delay = std::pow(2.f, static_cast<float>(std::min(6, attempts)));
  StartCoroutine(IEDelayed(delay, [this, load] { (this->*load)(); }));
}

void ManagerAds::OnInterstitialLoadFailed(const std::string&, const MediationError&) {
  RetryLoad(retryAttemptInterstitialAd, &ManagerAds::LoadInterstitial);
}

void ManagerAds::OnInterstitialHidden(const std::string&, const MediationAdInfo&) {
  LoadInterstitial();
  // The callback is taken out and cleared before it runs, because it may lead to another
  // ShowInterstitial that stores a new one, and a later clear would wipe that. The explicit
  // nullptr is needed since a moved-from std::function has an unspecified state.
  auto closed = std::move(OnInterstitialClosed);
  OnInterstitialClosed = nullptr;
  if (closed) closed();
}

void ManagerAds::OnInterstitialDisplayFailed(const std::string&, const MediationError& error,
                                             const MediationAdInfo&) {
  LoadInterstitial();
  // Nothing came up, so nothing will close: lift the cover and let the caller go on.
  if (!OnInterstitialClosed) return;
  Log::Warning("Interstitial failed to display (", error.message, "); the game goes on");
  // The close handler is dropped without running, since it leads to FinishInterstitial, which
  // could put up a native ad. The plain caller kept in interstitialCaller_ runs in its place,
  // after the cover is lifted.
  OnInterstitialClosed = nullptr;
  auto caller = std::move(interstitialCaller_);
  interstitialCaller_ = nullptr;
  SetCanvasChe(false);
  if (caller) caller();
}

void ManagerAds::OnRewardedLoaded(const std::string&, const MediationAdInfo&) {
  retryAttemptRewardedAds = 0;
}

void ManagerAds::OnRewardedLoadFailed(const std::string&, const MediationError&) {
  RetryLoad(retryAttemptRewardedAds, &ManagerAds::LoadRewardedAd);
}

void ManagerAds::OnRewardedReward(const std::string&, const MediationReward&,
                                  const MediationAdInfo&) {
  // The reward is granted from this event. Closing the ad is a separate event, and
  // OnRewardedHidden just loads the next ad, so closing alone pays nothing.
  receivedRewardComplete = true;
  auto reward = std::move(OnCompleteRewardMethod);
  OnCompleteRewardMethod = nullptr;
  if (reward) reward(true);
  LoadRewardedAd();
}

void ManagerAds::OnRewardedHidden(const std::string&, const MediationAdInfo&) { LoadRewardedAd(); }

void ManagerAds::OnRewardedDisplayFailed(const std::string&, const MediationError&,
                                         const MediationAdInfo&) {
  LoadRewardedAd();
}

// Either notice may be unset or already destroyed, so the result can be null and ShowRewarded
// tests it.
Animator* ManagerAds::AdsNotReadyNotice() const {
  return InGameScene() ? hudAdsNotReady.Get() : homeAdsNotReady.Get();
}

void ManagerAds::ShowRewarded(std::function<void(bool)> callback) {
  // The callback is kept just when an ad is ready. Otherwise it is discarded without a call, the
  // notice is triggered, and a load is started for the next try.
  if (IsRewardedAdReady()) {
    OnCompleteRewardMethod = std::move(callback);
    AdMediation::Get().ShowRewardedAd(rewardedAdsAdUnitId);
    Analytics::LogEvent(AdsConst::SHOW_REWARDED);
    return;
  }
  if (Animator* notice = AdsNotReadyNotice())
    notice->SetTrigger(AdsConst::ADS_NOT_READY_TRIGGER);
  else
    Log::Warning("ManagerAds on '", gameObject()->name,
                 "': no ads-not-ready notice is set for the scene '",
                 SceneManager::GetActiveScene().name(), "'");
  LoadRewardedAd();
}

// The cover is optional: with canvasChe unset or gone this does nothing, so callers need no check
// of their own.
void ManagerAds::SetCanvasChe(bool active) {
  if (GameObject* cover = canvasChe.Get()) cover->SetActive(active);
}

bool ManagerAds::DeviceIsVietnamese() {
  return DeviceLanguage::Get() == SystemLanguage::Vietnamese;
}

bool ManagerAds::NativeFullReady() {
  NativeInterstitial* native = nativeInter.Get();
  return native && native->IsNativeFullLoaded();
}

void ManagerAds::FinishInterstitial(std::function<void()> callback) {
  // The ad has closed, so the copy held for a failed display is no longer needed; from here the
  // caller is reached through finish.
  interstitialCaller_ = nullptr;
  auto finish = [this, callback = std::move(callback)] {
    SetCanvasChe(false);
    if (callback) callback();
  };
  // A loaded native full-screen ad may follow the interstitial straight away. finish then becomes
  // its close handler, set before the show, so the cover stays up and the caller waits until the
  // second ad closes. In the other cases finish runs at once.
  if (NativeFullReady() && !DeviceIsVietnamese() && showNativeInter) {
    nativeInter.Get()->OnInterCloseEvent = finish;
    nativeInter.Get()->ShowNativeFull();
  } else {
    finish();
  }
}

void ManagerAds::ShowInterstitial(std::function<void()> callback) {
  Log::Info("Show Inter");
  // Both early exits run the callback, so the caller's flow does not hang when no ad comes up.
  // This one leaves canShowInter as it was, so a missing ad does not use up the permission the
  // timer gave.
  if (!IsInterstitialReady()) {
    if (callback) callback();
    LoadInterstitial();
    return;
  }
  if (!canShowInter) {
    if (callback) callback();
    return;
  }
  // The permission is spent before the show; IEShowInter gives it back at the end of a countdown.
  canShowInter = false;
  SetCanvasChe(true);
  // The callback is kept twice: this copy serves a failed display, and the one moved into the
  // lambda below serves a normal close. The copy has to come before the move, and both before
  // ShowInterstitial, whose events look for them.
  interstitialCaller_ = callback;
  OnInterstitialClosed = [this, callback = std::move(callback)] { FinishInterstitial(callback); };
  IsInterReady = false;
  AdMediation::Get().ShowInterstitial(interstitialAdUnitId);
  Analytics::LogEvent(AdsConst::SHOW_INTER);
  if (showAppOpenAdsFirst && InGameScene()) AutoShowInter(true);
}

// ---------------------------------------------------------------- the ad timer

void ManagerAds::AutoShowInter(bool resetTime) {
  // The old routine is stopped first, or two would run side by side and take two seconds off for
  // each one that passes. With resetTime false the new routine goes on from the time that was
  // left.
  StopShowInter();
  if (resetTime) remainingTime = static_cast<float>(timeShowAds);
  corShowInter = StartCoroutine(IEShowInter());
}

void ManagerAds::StopShowInter() {
  if (corShowInter) StopCoroutine(corShowInter);
  corShowInter = {};
}

// This changes the time and not the routine: a running countdown goes on from the full time, but
// one that has ended is not started again.
void ManagerAds::ResetTimeShowAds() { remainingTime = static_cast<float>(timeShowAds); }

Routine ManagerAds::IEShowInter() {
  // The time goes down in whole steps: from 2.5 the loop waits three times, through 1.5 and 0.5 to
  // -0.5. At zero or less it does not wait at all, and the permission is given immediately.
  while (remainingTime > 0) {
    co_await WaitForSeconds(1.f);  // game time: a paused popup pauses the countdown
    remainingTime -= 1.f;
  }
  // The permission is given in whatever scene is active, but the click and the offer are for the
  // game scene. No ad is shown from here; that takes a later call to ShowInterstitial.
  canShowInter = true;
  if (InGameScene()) {
    const int kind = Random::Range(0, 3);  // gas, beehive or electric gun
    SoundManager::Instance()->Click();
    OnSpecialOffer.Invoke(kind);
  }
}

// ---------------------------------------------------------------- banners

void ManagerAds::showCollapsible(bool value) {
  // Setting true loads a banner ahead of time and hides it. This happens on each such assignment,
  // even if the flag was already true, and replaces the current banner view.
  if (value) {
    LoadBannerAd();
    HideBannerAd();
  }
  showCollapsible_ = value;
}

void ManagerAds::SetControlParram() {
  // Either native ad may be absent from the scene. Both take the same four tuning values, and the
  // close button size goes to the interstitial alone.
  if (NativeInterstitial* n = nativeInter.Get())
    n->SetControlParram(v1, v2, v3, ctaPos, setCloseButtonSize);
  if (NativeCollap* c = nativeCollap.Get()) c->SetControlParram(v1, v2, v3, ctaPos);
}

void ManagerAds::LoadBanner() {
  Log::Info("Load Banner");
  AdMediation::Get().LoadBanner(bannerAdUnitId);
}

void ManagerAds::ShowBanner(bool collapsible) {
  // The same switch also governs the app-open placement: ShowAppOpenAd and CheckAndShowAppOpenAd
  // test it and release their callers without an ad.
  if (!showBanner) return;
  // A collapsible banner needs a new request, so that path builds and loads a fresh view. The
  // plain path shows the view that already exists and does nothing if there is none.
  if (collapsible)
    LoadBannerAd();
  else
    ShowBannerAd();
}

void ManagerAds::ShowBannerAd() {
  Log::Info("Show Banner Ad");
  if (bannerView) bannerView->Show();
}

void ManagerAds::HideBannerAd() {
  if (!bannerView) return;
  Log::Info("Hide Banner");
  bannerView->Hide();
}

void ManagerAds::HideBanner() {
  Log::Info("Hide Banner");
  // More than one kind can be flagged as showing, so each is tested in turn. The mediation banner
  // is hidden when none of them was, which includes Vietnamese devices, where the tests are
  // skipped.
  bool hidden = false;
  if (!DeviceIsVietnamese()) {
    if (showingNativeBanner && nativeBanner) {
      nativeBanner.Get()->Hide();
      hidden = true;
    }
    if (showingCollapsibleBanner && bannerView) {
      bannerView->Hide();
      hidden = true;
    }
    if (showingNativeCollapsibleBanner && nativeCollap) {
      nativeCollap.Get()->HideNativeCollap();
      hidden = true;
    }
  }
  if (!hidden) AdMediation::Get().HideBanner(bannerAdUnitId);
}

void ManagerAds::DestroyBanner() { AdMediation::Get().DestroyBanner(bannerAdUnitId); }
void ManagerAds::DestroyMRecAds() { AdMediation::Get().DestroyMRec(mrecAdUnitId); }

void ManagerAds::ShowMRecAds() {
  Log::Error("SHOW MREC ADS");
  AdMediation::Get().ShowMRec(mrecAdUnitId);
}

void ManagerAds::HideMRecAds() {
  Log::Error("HIDE MREC ADS");
  AdMediation::Get().HideMRec(mrecAdUnitId);
}

void ManagerAds::LoadBannerAd() {
  // This destroys any old view and attaches the listeners to the new one, so they are in place
  // before LoadAd and cannot miss its result.
  CreateBannerView();
  AdRequest request;
  // The extra asks the ad network for a banner that opens large and folds down towards its bottom
  // edge, in line with the bottom position the view is created with.
  request.extras["collapsible"] = "bottom";
  Log::Info("Loading banner ad.");
  bannerView->LoadAd(request);
}

void ManagerAds::CreateBannerView() {
  Log::Info("Creating banner view");
  if (bannerView) {
    Log::Info("Destroy banner view");
    DestroyBannerView();
  }
  // The adaptive size takes its width in dp: 1080 px at 480 dpi has density 3 and gives 360. The
  // cast drops any fraction.
  const int widthDp = static_cast<int>(Screen::width / (Screen::dpi / 160.f));
  bannerView = BannerView::Create(
      _bannerAdUnitId, AdSize::CurrentOrientationAnchoredAdaptive(widthDp), AdPosition::Bottom);
  ListenToAdEvents();
}

void ManagerAds::DestroyBannerView() {
  if (!bannerView) return;
  Log::Info("Destroying banner view.");
  bannerView->Destroy();
  // Destroy leaves the pointer set. Clearing it is what tells ShowBannerAd, HideBannerAd and the
  // next CreateBannerView that there is no view.
  bannerView = nullptr;
}

void ManagerAds::ListenToAdEvents() {
  BannerView& view = *bannerView;
  view.OnBannerAdLoaded.Add(Guarded(this, [](ManagerAds& m) {
    m.countLoadBannerAds = 0;
    // The view is read through the manager and not captured, so it may have been destroyed by the
    // time the event arrives.
    if (!m.bannerView) return;
    Log::Info("Banner view loaded an ad with response : ", m.bannerView->GetResponseInfo());
    Log::Info("Ad Height: ", m.bannerView->GetHeightInPixels(),
              ", width: ", m.bannerView->GetWidthInPixels());
    m.bannerAdLoaded = true;
  }));
  view.OnBannerAdLoadFailed.Add(Guarded(this, [](ManagerAds& m, const AdError& error) {
    Log::Error("Banner view failed to load an ad with error : ", error.ToString());
    // The count covers failures in a row, as a loaded banner sets it back to 0. The first ten load
    // again without a delay; the eleventh does not.
    ++m.countLoadBannerAds;
    if (m.countLoadBannerAds <= 10) m.LoadBannerAd();
    m.bannerAdLoaded = false;
  }));
  view.OnAdPaid.Add(
      Guarded(this, [](ManagerAds& m, const AdValue& value) { m.SendNetworkRevenue(&value); }));
  view.OnAdImpressionRecorded.Add([] { Log::Info("Banner view recorded an impression."); });
  view.OnAdClicked.Add([] { Log::Info("Banner view was clicked."); });
  view.OnAdFullScreenContentOpened.Add(
      [] { Log::Info("Banner view full screen content opened."); });
  view.OnAdFullScreenContentClosed.Add(
      [] { Log::Info("Banner view full screen content closed."); });
}

// ---------------------------------------------------------------- app-open placement

void ManagerAds::OpenAdCallBack() {
  // The list is moved out and cleared before the calls, so a callback that queues another one adds
  // it to a fresh list and not to the one being walked. Each queued callback is taken once.
  auto callbacks = std::move(onShowOpenAds);
  onShowOpenAds.clear();
  for (auto& c : callbacks)
    if (c) c();
}

void ManagerAds::ReLoadOpenAds() {
  // The test comes before the increment, so counting from 0 the values 0 to 10 pass, which allows
  // eleven reloads.
  if (countLoadOpenAds <= 10) {
    ++countLoadOpenAds;
    LoadAppOpenAd();
  }
}

void ManagerAds::LoadAppOpenAd() {
  // One app-open ad is held at a time. Until the load below answers, appOpenAd is null and the
  // placement counts as not ready.
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd = nullptr;
  }
  Log::Info("Loading the app open ad.");
  AppOpenAd::Load(
      _adUnitId, AdRequest{},
      Guarded(this, [](ManagerAds& m, std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
        if (error || !ad) {
          Log::Error("app open ad failed to load an ad with error : ",
                     error ? error->ToString() : "no ad");
          return;
        }
        Log::Info("App open ad loaded with response : ", ad->GetResponseInfo());
        m.appOpenAd = ad;
        // The listeners belong to this ad object, so each newly loaded ad needs its own set.
        ad->OnAdPaid.Add(
            Guarded(&m, [](ManagerAds& mm, const AdValue& v) { mm.SendNetworkRevenue(&v); }));
        ad->OnAdImpressionRecorded.Add([] { Log::Info("App open ad recorded an impression."); });
        ad->OnAdClicked.Add([] { Log::Info("App open ad was clicked."); });
        ad->OnAdFullScreenContentOpened.Add(
            [] { Log::Info("App open ad full screen content opened."); });
        ad->OnAdFullScreenContentClosed.Add(Guarded(&m, [](ManagerAds& mm) {
          // The waiting callers go on first. A new ad is then loaded, because an app-open ad can
          // be shown just once.
          mm.OpenAdCallBack();
          Log::Info("App open ad full screen content closed.");
          mm.LoadAppOpenAd();
        }));
        ad->OnAdFullScreenContentFailed.Add(Guarded(&m, [](ManagerAds& mm, const AdError& e) {
          // The callers are released here too, since an ad that failed to open will send no close
          // event. The reload goes through the counted path, so an ad that keeps failing to open
          // cannot reload forever.
          mm.OpenAdCallBack();
          Log::Error("App open ad failed to open full screen content with error : ", e.ToString());
          mm.ReLoadOpenAds();
        }));
      }));
}

void ManagerAds::CheckAndShowAppOpenAd() {
  if (!showBanner) {
    OpenAdCallBack();
    return;
  }
  if (appOpenAd && appOpenAd->CanShowAd()) {
    Log::Info("Showing app open ad.");
    appOpenAd->Show();
  } else {
    Log::Error("App open ad is not ready yet.");
    LoadAppOpenAd();
  }
}

void ManagerAds::OnAppStateChanged(AppState state) {
  Log::Info("App State changed to : ", AppStateEventNotifier::Name(state));
  // Coming back to the foreground is a placement in its own right. With no ad ready, the waiting
  // callbacks are released at once.
  if (state != AppState::Foreground) return;
  if (appOpenAd && appOpenAd->CanShowAd())
    CheckAndShowAppOpenAd();
  else
    OpenAdCallBack();
}

void ManagerAds::Show2Native(std::function<void()> callback) {
  if (!NativeFullReady() || DeviceIsVietnamese()) return;
  NativeInterstitial* native = nativeInter.Get();
  SetCanvasChe(true);
  auto finish = [this, callback] {
    SetCanvasChe(false);
    if (callback) callback();
  };
  // Two ads run in a chain: the one already loaded is shown at the end of this function, and this
  // handler shows the next one when it reports loaded. The cover stays up in between, and finish
  // is handed on to the second ad's close event.
  native->OnInterLoadedEvent = [this, finish] {
    NativeInterstitial* n = nativeInter.Get();
    if (!n) return finish();
    // The second ad is on: a later failed load must not lift a cover it does not own.
    n->OnInterLoadedFailEvent = nullptr;
    n->ShowNativeFull();
    n->OnInterCloseEvent = finish;
  };
  // If the second ad fails to load, the chain ends here: the cover is lifted and the caller goes
  // on.
  native->OnInterLoadedFailEvent = finish;
  native->ShowNativeFull();
}

int ManagerAds::PlacementMode() {
  // A value such as -1 or 4 becomes 0, with one warning per manager. The switch in ShowAppOpenAd
  // therefore gets 0 to 3 and needs no default case.
  if (showOpenAds >= 0 && showOpenAds <= 3) return showOpenAds;
  if (!warnedPlacement_) {
    Log::Warning("ManagerAds on '", gameObject()->name, "': showOpenAds is ", showOpenAds,
                 ", outside 0 to 3; the app-open ad serves the placement");
    warnedPlacement_ = true;
  }
  return 0;
}

void ManagerAds::ShowAppOpenAd() {
  if (!showBanner) {
    OpenAdCallBack();
    return;
  }
  // The mode is skipped on Vietnamese devices, which get the app-open ad; Show2Native and
  // FinishInterstitial hold native ads back from them as well.
  if (DeviceIsVietnamese()) {
    CheckAndShowAppOpenAd();
    return;
  }
  const bool openAdReady = appOpenAd && appOpenAd->CanShowAd();
  // A loaded ad is not enough: without canShowInter, ShowInterstitial would show nothing and run
  // the callback straight away.
  const bool interReady = IsInterReady && canShowInter;
  const bool nativeReady = NativeFullReady();
  // The interstitial and native routes release the waiting callers through this. The app-open
  // route needs no callback, because that ad's own close and fail listeners call OpenAdCallBack.
  auto done = [this] { OpenAdCallBack(); };
  switch (PlacementMode()) {
    case 0:
      if (openAdReady) return CheckAndShowAppOpenAd();
      break;
    case 1:
      if (interReady) return ShowInterstitial(done);
      break;
    case 2:
      // nativeReady and the language test above match the conditions on which Show2Native would
      // return early, so done is not lost there.
      if (nativeReady) return Show2Native(done);
      break;
    case 3:
      // Mode 3 takes the first ad that is ready, in the order native, interstitial, app-open.
      if (nativeReady) return Show2Native(done);
      if (interReady) return ShowInterstitial(done);
      if (openAdReady) return CheckAndShowAppOpenAd();
      break;
  }
  // Reached when the chosen mode had nothing ready; the callers go on without an ad.
  OpenAdCallBack();
}

// ---------------------------------------------------------------- revenue

void ManagerAds::OnMediationRevenuePaidEvent(const std::string&, const MediationAdInfo& adInfo) {
  // Interstitial, rewarded and mediation banner payments all arrive here, and each is reported to
  // both services.
  SendMediationRevenueToAttribution(&adInfo);
  SendMediationRevenueToAnalytics(&adInfo);
}

void ManagerAds::SendMediationRevenueToAttribution(const MediationAdInfo* info) {
  // A negative amount is no payment and is not reported, while zero still is. The analytics twin
  // below applies the same test, so the two services see the same impressions.
  if (!info || info->revenue < 0) return;
  AdRevenue record;
  record.source = AdRevenueSource::kMediation;
  record.revenue = info->revenue;
  record.currency = "USD";
  record.network = info->networkName;
  record.unit = info->adUnitIdentifier;
  record.placement = info->placement;
  Log::Info("Attribution ad revenue: ", record.Describe());
  Attribution::Get().TrackAdRevenue(record);
}

void ManagerAds::SendMediationRevenueToAnalytics(const MediationAdInfo* info) {
  if (!info || info->revenue < 0) return;
  Analytics::LogEvent(AdsConst::AD_IMPRESSION, {{"ad_platform", AdMediation::kPlatformName},
                                                {"ad_source", info->networkName},
                                                {"ad_unit_name", info->adUnitIdentifier},
                                                {"ad_format", info->adFormat},
                                                {"currency", "USD"},
                                                {"value", info->revenue}});
}

double ManagerAds::NetworkRevenue(int64_t micros) {
  // The amount comes in millionths of a currency unit: 2500 becomes 0.0025. The product is made in
  // float and then widened, so the double carries float precision, about seven digits.
  const float value = static_cast<float>(micros) * 0.000001f;
  return static_cast<double>(value);
}

void ManagerAds::SendNetworkRevenue(const AdValue* args) {
  SendNetworkRevenueToAttribution(args);
  SendNetworkRevenueToAnalytics(args);
}

void ManagerAds::SendNetworkRevenueToAttribution(const AdValue* args) {
  if (!args) return;
  // Unlike the mediation record, this one leaves network, unit and placement unset, since just the
  // amount is taken from AdValue.
  AdRevenue record;
  record.source = AdRevenueSource::kAdNetwork;
  record.revenue = NetworkRevenue(args->value);
  record.currency = "USD";
  Log::Info("Attribution ad revenue: ", record.Describe());
  Attribution::Get().TrackAdRevenue(record);
}

void ManagerAds::SendNetworkRevenueToAnalytics(const AdValue* args) {
  if (!args) return;
  std::string source = AdNetwork::kName;
  // The parameter is unsigned char because std::tolower has undefined behaviour for negative
  // values, which a plain char can hold.
  std::transform(source.begin(), source.end(), source.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Analytics::LogEvent(AdsConst::AD_IMPRESSION, {{"ad_source", source},
                                                {"ad_format", "app_open"},
                                                {"currency", "USD"},
                                                {"value", NetworkRevenue(args->value)}});
}

void ManagerAds::Describe(Fields<ManagerAds>& f) {
  // The strings are the names under which members are registered, apart from the C++ names.
  // Renaming a member leaves its string as it is, and changing a string changes the name it is
  // found by.
  f.Add("SDK_KEY", &ManagerAds::SDK_KEY)
      .Add("bannerAdUnitId", &ManagerAds::bannerAdUnitId)
      .Add("colorBanner", &ManagerAds::colorBanner)
      .Add("interstitialAdUnitId", &ManagerAds::interstitialAdUnitId)
      .Add("rewardedAdsAdUnitId", &ManagerAds::rewardedAdsAdUnitId)
      .Add("mrecAdUnitId", &ManagerAds::mrecAdUnitId)
      .Add("_adUnitId", &ManagerAds::_adUnitId)
      .Add("_bannerAdUnitId", &ManagerAds::_bannerAdUnitId)
      .Add("nativeInter", &ManagerAds::nativeInter)
      .Add("nativeBanner", &ManagerAds::nativeBanner)
      .Add("nativeCollap", &ManagerAds::nativeCollap)
      .Add("canvasChe", &ManagerAds::canvasChe)
      .Add("hudAdsNotReady", &ManagerAds::hudAdsNotReady)
      .Add("homeAdsNotReady", &ManagerAds::homeAdsNotReady)
      .Add("timeShowAds", &ManagerAds::timeShowAds)
      .Add("OnSpecialOffer", &ManagerAds::OnSpecialOffer)
      .Method("LoadBannerAd", &ManagerAds::LoadBannerAd)
      .Method("ShowMRecAds", &ManagerAds::ShowMRecAds)
      .Method("HideMRecAds", &ManagerAds::HideMRecAds)
      .Method("ShowAppOpenAd", &ManagerAds::ShowAppOpenAd)
      .Method("AutoShowInter", &ManagerAds::AutoShowInter)
      .Method("StopShowInter", &ManagerAds::StopShowInter)
      .Method("ResetTimeShowAds", &ManagerAds::ResetTimeShowAds);
}

}  // namespace hc
