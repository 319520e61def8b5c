/*
 * Decides the outcome of loads, shows and consent updates through AdFill at the moment of the
 * call, then delivers it through ServiceScheduler. Delayed work on an existing ad or banner holds
 * only a weak pointer, so one its owner has dropped gets no more events. AdFullScreen and AdBox
 * draw what the player sees. The SDK switches, the consent flag and the application-state event
 * live in one engine system behind the static functions. An app-open ad is loaded, then shown at
 * most once, while a banner can be loaded again and again.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/services/AdFill.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {
namespace {

// The network's state for one engine: the SDK switches, the stored consent and the last focus
// seen, which turns the window's focus events into application-state changes.
class AdNetworkState : public EngineSystem {
 public:
  static AdNetworkState& Get() { return Engine::Get().System<AdNetworkState>(); }

  bool initialized = false;
  bool pauseOnBackground = false;
  bool eventsOnMainThread = true;
  bool consentKnown = false;
  Event<AppState> appStateChanged;

  // Polls the focus and raises the event only when it differs from the last value seen: focus,
  // focus, no focus gives a single Background.
  void BeginFrame() override {
    if (Application::isFocused == focused_) return;
    focused_ = Application::isFocused;
    appStateChanged.Invoke(focused_ ? AppState::Foreground : AppState::Background);
  }

 private:
  // Starting from the current focus keeps the first frame silent unless the focus has changed
  // since construction.
  bool focused_ = Application::isFocused;
};

int64_t ImpressionMicros() { return static_cast<int64_t>(AdFill::Get().Price() * 1e6 + 0.5); }

}  // namespace

void AdNetwork::Initialize(std::function<void()> onInitialized) {
  ServiceScheduler::Get().After(AdFill::settings().latency * 0.5,
                                [done = std::move(onInitialized)] {
                                  AdNetworkState::Get().initialized = true;
                                  if (done) done();
                                });
}

void AdNetwork::SetAppPauseOnBackground(bool pause) {
  AdNetworkState::Get().pauseOnBackground = pause;
}
void AdNetwork::SetRaiseEventsOnMainThread(bool onMainThread) {
  AdNetworkState::Get().eventsOnMainThread = onMainThread;
}
bool AdNetwork::appPauseOnBackground() { return AdNetworkState::Get().pauseOnBackground; }

void AppOpenAd::Load(const std::string& unit, const AdRequest&, LoadCallback callback) {
  const AdFill::Answer answer = AdFill::Get().Load();
  ServiceScheduler::Get().After(answer.latency, [unit, answer, callback = std::move(callback)] {
    if (!callback) return;
    if (!answer.ok) {
      callback(nullptr, AdError{3, "No fill."});
      return;
    }
    auto ad = std::make_shared<AppOpenAd>();
    ad->unit_ = unit;
    // The lifetime counts from delivery, not from the request, so the latency does not shorten it.
    ad->loadedAt_ = Time::unscaledTime;
    callback(ad, std::nullopt);
  });
}

bool AppOpenAd::CanShowAd() const {
  // Unscaled time keeps running while the game is paused. An ad loaded at 100 s can be shown until
  // just before 14500 s.
  return !used_ && !destroyed_ && Time::unscaledTime - loadedAt_ < kLifetimeSeconds;
}

void AppOpenAd::Show() {
  // Needs the ad to be owned by a shared_ptr, as Load makes it; otherwise this pointer is empty
  // and no event below is raised.
  std::weak_ptr<AppOpenAd> self = weak_from_this();
  if (!CanShowAd() || !AdFill::Get().Succeeds()) {
    // Asks CanShowAd again to tell which of the two tests failed, so it must run before used_ is
    // set. A failed show spends the ad too.
    const AdError error = CanShowAd() ? AdError{0, "The ad failed to show."}
                                      : AdError{1, "The ad is not ready, or was used already."};
    used_ = true;
    ServiceScheduler::Get().After(0, [self, error] {
      if (auto ad = self.lock()) ad->OnAdFullScreenContentFailed.Invoke(error);
    });
    return;
  }
  used_ = true;
  AdFullScreen* screen = AdFullScreen::Show(AdFullScreen::Kind::AppOpen, AdNetwork::kName,
                                            AdFill::settings().interstitialSeconds, [self](bool) {
                                              // The closed event is put off as well, so listeners
                                              // run outside the panel's own closing code.
                                              ServiceScheduler::Get().After(0, [self] {
                                                if (auto ad = self.lock())
                                                  ad->OnAdFullScreenContentClosed.Invoke();
                                              });
                                            });
  screen->autoClose = AdFill::settings().autoClose;
  const int64_t micros = ImpressionMicros();
  ServiceScheduler::Get().After(0, [self, micros] {
    // Holding the strong pointer across all three events keeps the ad alive even if a listener
    // drops the last outside reference.
    auto ad = self.lock();
    if (!ad) return;
    ad->OnAdFullScreenContentOpened.Invoke();
    ad->OnAdImpressionRecorded.Invoke();
    ad->OnAdPaid.Invoke(AdValue{micros, "USD", 1});
  });
}

// Only bars later shows; a panel that is already up stays until it is closed.
void AppOpenAd::Destroy() { destroyed_ = true; }

std::string AppOpenAd::GetResponseInfo() const {
  return std::string("{ResponseId: desktop-stand-in, Adapter: ") + AdNetwork::kName +
         ", Unit: " + unit_ + "}";
}

// An eighth of the width, clamped: 320 gives 40 and is raised to 50, 600 gives 75, and 800 gives
// 100 and is cut to 90.
AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  // Phones get 50 units, tablets and wide windows up to 90.
  return {width, std::clamp(width / 8, 50, 90)};
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& unit, AdSize size,
                                               AdPosition position) {
  auto view = std::make_shared<BannerView>();
  view->unit_ = unit;
  view->size_ = size;
  view->position_ = position;
  return view;
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& unit, AdSize size, int x, int y) {
  auto view = Create(unit, size, AdPosition::Custom);
  view->x_ = x;
  view->y_ = y;
  return view;
}

BannerView::~BannerView() {
  // A banner may outlive the engine; its box must not be looked up then.
  if (Engine::Exists())
    if (AdBox* box = box_.Get()) box->Remove();
}

// Makes the box at the first successful load only. Later loads keep it, with the label it got
// then. A banner hidden before its box existed gets an inactive one.
void BannerView::Place() {
  if (box_ || destroyed_) return;
  const std::string label = collapsible_ ? "Collapsible banner ad" : "Banner ad";
  // AdBox::At takes density-independent units, while BottomStrip takes pixels, hence the
  // conversion in that branch.
  AdBox* box = position_ == AdPosition::Custom
                   ? AdBox::At(label, static_cast<float>(x_), static_cast<float>(y_),
                               static_cast<float>(size_.width), static_cast<float>(size_.height))
                   : AdBox::BottomStrip(label, static_cast<int>(GetHeightInPixels()));
  box_ = box;
  box->Show(!hidden_);
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  auto it = request.extras.find("collapsible");
  collapsible_ = it != request.extras.end() && (it->second == "bottom" || it->second == "top");
  const AdFill::Answer answer = AdFill::Get().Load();
  // Numbers the requests so that only the newest is answered: with loads 1 and 2 both pending,
  // loads_ is 2 and the answer to load 1 is dropped without an event.
  const uint64_t load = ++loads_;
  std::weak_ptr<BannerView> self = weak_from_this();
  ServiceScheduler::Get().After(answer.latency, [self, answer, load] {
    auto view = self.lock();
    if (!view || view->destroyed_ || view->loads_ != load) return;
    if (!answer.ok) {
      view->loaded_ = false;
      view->OnBannerAdLoadFailed.Invoke(AdError{3, "No fill."});
      return;
    }
    view->loaded_ = true;
    // Placed before the event, so a listener already finds the box on screen. A failed load leaves
    // an earlier box as it was.
    view->Place();
    view->OnBannerAdLoaded.Invoke();
    // Read after the loaded event, so a listener that calls Hide there also prevents the
    // impression and its revenue.
    if (!view->hidden_) {
      view->OnAdImpressionRecorded.Invoke();
      view->OnAdPaid.Invoke(AdValue{ImpressionMicros(), "USD", 1});
    }
  });
}

void BannerView::Show() {
  // Remembered even when there is no box yet; Place applies it later.
  hidden_ = false;
  if (AdBox* box = box_.Get()) box->Show(true);
}

void BannerView::Hide() {
  hidden_ = true;
  if (AdBox* box = box_.Get()) box->Show(false);
}

void BannerView::Destroy() {
  // The flag stops later loads and makes pending answers return early. Clearing box_ below keeps
  // the destructor from removing the box a second time.
  destroyed_ = true;
  if (AdBox* box = box_.Get()) box->Remove();
  box_ = nullptr;
}

bool BannerView::visible() const {
  AdBox* box = box_.Get();
  return box && box->visible();
}

// Units to pixels: a height of 50 at 320 dpi is 100 pixels.
float BannerView::GetHeightInPixels() const { return size_.height * Screen::dpi / 160.f; }
float BannerView::GetWidthInPixels() const {
  // A custom banner converts its own width, 300 units at 320 dpi being 600 pixels; any other
  // position comes out as the full screen width in pixels.
  return (position_ == AdPosition::Custom ? size_.width : Screen::width * 160.f / Screen::dpi) *
         Screen::dpi / 160.f;
}

std::string BannerView::GetResponseInfo() const {
  return std::string("{ResponseId: desktop-stand-in, Adapter: ") + AdNetwork::kName +
         ", Unit: " + unit_ + "}";
}

void ConsentInformation::Reset() { AdNetworkState::Get().consentKnown = false; }

void ConsentInformation::Update(const ConsentRequestParameters&,
                                std::function<void(std::optional<FormError>)> done) {
  const bool ok = AdFill::Get().Succeeds();
  ServiceScheduler::Get().After(AdFill::settings().latency * 0.5, [ok, done = std::move(done)] {
    // A failed update leaves the flag alone, so consent stored earlier still counts. The form
    // below never changes it.
    if (ok) AdNetworkState::Get().consentKnown = true;
    if (done) done(ok ? std::nullopt : std::optional<FormError>(FormError{1, "Network error."}));
  });
}

bool ConsentInformation::CanRequestAds() { return AdNetworkState::Get().consentKnown; }

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> dismissed) {
  const bool ok = AdFill::Get().Succeeds();
  ServiceScheduler::Get().After(0, [ok, dismissed = std::move(dismissed)] {
    if (dismissed)
      dismissed(ok ? std::nullopt
                   : std::optional<FormError>(FormError{2, "The form could not be loaded."}));
  });
}

Event<AppState>& AppStateEventNotifier::AppStateChanged() {
  return AdNetworkState::Get().appStateChanged;
}

const char* AppStateEventNotifier::Name(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace hc
