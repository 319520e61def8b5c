/*
 * Runs simulated ads as a small state machine per ad unit: Idle, Loading, Ready, then Showing for
 * a full-screen ad, and Idle again once it closes or fails. AdFill decides whether and when a load
 * fills, ServiceScheduler delivers the answer, and the placeholder classes draw the ad. Events go
 * out from scheduled callbacks, not inside the call that caused them. InitializeSdk has to finish
 * before a load can fill, and interstitial and rewarded ads share one flag that lets a single one
 * be up at a time.
 */
#include "engine/services/AdMediation.h"

#include <random>

#include "engine/core/Check.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/services/AdFill.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {
namespace {

// Takes an int because Format is private to AdMediation. The names must keep the enum's order:
// Format::Banner is 2 and gives "BANNER".
const char* FormatName(int format) {
  static const char* names[] = {"INTER", "REWARDED", "BANNER", "MREC"};
  return names[format];
}

}  // namespace

AdMediation& AdMediation::Get() { return Engine::Get().System<AdMediation>(); }

void AdMediation::InitializeSdk() {
  if (initialized_ || initializing_) return;
  if (sdkKey_.empty()) {
    Log::Error("Ad mediation: no SDK key was given; the SDK stays off");
    return;
  }
  // Set before the wait, so a second call during it returns at the top. With the default latency
  // of 0.5 the wait is 0.25 s.
  initializing_ = true;
  ServiceScheduler::Get().After(AdFill::settings().latency * 0.5, [this] {
    // Both flags change before the event, so a handler can load ads at once.
    initialized_ = true;
    initializing_ = false;
    OnSdkInitializedEvent.Invoke();
  });
}

// Finds the unit, or creates it Idle on first use. Revenue and placement stay as the last
// successful load left them. The reference holds while other units are added, since a std::map
// does not move its elements.
AdMediation::Unit& AdMediation::UnitFor(const std::string& unit, Format format) {
  Unit& u = units_[unit];
  u.info.adUnitIdentifier = unit;
  u.info.adFormat = FormatName(static_cast<int>(format));
  u.info.networkName = kNetworkName;
  return u;
}

AdMediation::FormatEvents& AdMediation::EventsFor(Format format) {
  switch (format) {
    case Format::Interstitial:
      return Interstitial;
    case Format::Rewarded:
      return Rewarded;
    case Format::Banner:
      return Banner;
    case Format::MRec:
      return MRec;
  }
  return Interstitial;
}

void AdMediation::Load(const std::string& unit, Format format) {
  Unit& u = UnitFor(unit, format);
  // A unit already loading, loaded or on the screen ignores another load, as the real SDK does.
  if (u.state != State::Idle) return;
  // The unit stays Idle here, so the same load can be tried again once the SDK is up.
  if (!initialized_) {
    ServiceScheduler::Get().After(0, [this, unit, format] {
      EventsFor(format).OnAdLoadFailedEvent.Invoke(unit, {-5601, "the SDK is not initialised"});
    });
    return;
  }
  u.state = State::Loading;
  // The outcome is drawn now; only its delivery waits. If a banner loading at generation 0 is
  // destroyed and created again, the unit is Loading at generation 1, and the old answer is
  // dropped although the state alone would match.
  const AdFill::Answer answer = AdFill::Get().Load();
  const uint64_t generation = u.generation;
  ServiceScheduler::Get().After(answer.latency, [this, unit, format, answer, generation] {
    Unit& now = units_[unit];
    if (now.generation != generation || now.state != State::Loading) return;
    if (!answer.ok) {
      now.state = State::Idle;
      EventsFor(format).OnAdLoadFailedEvent.Invoke(unit, {204, "No Fill"});
      return;
    }
    now.state = State::Ready;
    now.info.placement = "";
    now.info.networkPlacement = unit;
    // Drawn once per fill; the later impression reports this same figure.
    now.info.revenue = AdFill::Get().Price();
    MediationAdInfo info = now.info;
    EventsFor(format).OnAdLoadedEvent.Invoke(unit, info);
  });
}

bool AdMediation::IsReady(const std::string& unit) const {
  auto it = units_.find(unit);
  return it != units_.end() && it->second.state == State::Ready;
}

void AdMediation::LoadInterstitial(const std::string& unit) { Load(unit, Format::Interstitial); }
bool AdMediation::IsInterstitialReady(const std::string& unit) const { return IsReady(unit); }
void AdMediation::ShowInterstitial(const std::string& unit) {
  ShowFullScreen(unit, Format::Interstitial);
}
void AdMediation::LoadRewardedAd(const std::string& unit) { Load(unit, Format::Rewarded); }
bool AdMediation::IsRewardedAdReady(const std::string& unit) const { return IsReady(unit); }
void AdMediation::ShowRewardedAd(const std::string& unit) {
  ShowFullScreen(unit, Format::Rewarded);
}

void AdMediation::ShowFullScreen(const std::string& unit, Format format) {
  Unit& u = UnitFor(unit, format);
  const MediationAdInfo info = u.info;
  // Succeeds is asked last, only for a ready ad with no other one up, so a refused request does
  // not use up a flaky draw.
  if (u.state != State::Ready || fullScreenUp_ || !AdFill::Get().Succeeds()) {
    const MediationError error =
        u.state != State::Ready ? MediationError{-24, "the ad is not ready"}
        : fullScreenUp_         ? MediationError{-23, "another ad is showing"}
                                : MediationError{-4205, "the ad failed to display"};
    // Only a failed display spends the ad. One refused because another is showing stays Ready for
    // a later try.
    if (u.state == State::Ready && !fullScreenUp_) u.state = State::Idle;  // a spent ad
    ServiceScheduler::Get().After(0, [this, unit, format, error, info] {
      EventsFor(format).OnAdDisplayFailedEvent.Invoke(unit, error, info);
    });
    return;
  }
  u.state = State::Showing;
  fullScreenUp_ = true;
  const bool rewarded = format == Format::Rewarded;
  const AdFillSettings& s = AdFill::settings();
  AdFullScreen* screen =
      AdFullScreen::Show(rewarded ? AdFullScreen::Kind::Rewarded : AdFullScreen::Kind::Interstitial,
                         kNetworkName, rewarded ? s.rewardedSeconds : s.interstitialSeconds,
                         [this, unit, format](bool watched) { Closed(unit, format, watched); });
  screen->autoClose = s.autoClose;
  // The skip comes halfway, at 2.5 s of the default 5. The Ref covers an ad that is already gone
  // by then.
  if (s.autoClose && rewarded && AdFill::Get().SkipsRewarded()) {
    ServiceScheduler::Get().After(s.rewardedSeconds * 0.5, [ref = Ref<AdFullScreen>(screen)] {
      if (AdFullScreen* a = ref.Get()) a->Skip();
    });
  }
  ServiceScheduler::Get().After(0, [this, unit, format, info] {
    EventsFor(format).OnAdDisplayedEvent.Invoke(unit, info);
    EventsFor(format).OnAdRevenuePaidEvent.Invoke(unit, info);
  });
}

// The unit is Idle at once and may load again, but fullScreenUp_ holds until the scheduled step,
// so another ready ad shown in between still gets -23. The flag drops before the events, which
// lets a handler show the next ad; the reward comes before the hidden event.
void AdMediation::Closed(const std::string& unit, Format format, bool watched) {
  Unit& u = UnitFor(unit, format);
  u.state = State::Idle;
  const MediationAdInfo info = u.info;
  ServiceScheduler::Get().After(0, [this, unit, format, watched, info] {
    fullScreenUp_ = false;
    if (format == Format::Rewarded && watched)
      EventsFor(format).OnAdReceivedRewardEvent.Invoke(unit, MediationReward{}, info);
    EventsFor(format).OnAdHiddenEvent.Invoke(unit, info);
  });
}

AdBox* AdMediation::BoxOf(const std::string& unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? nullptr : it->second.box.Get();
}

// Destroying first returns the unit to Idle; a Ready one would ignore the new load. BottomStrip
// takes pixels and At takes density-independent units: at 320 dpi the strip is 100 pixels, which
// is 50 units.
void AdMediation::CreateBanner(const std::string& unit, BannerPosition position) {
  DestroyBanner(unit);
  Unit& u = UnitFor(unit, Format::Banner);
  // Mediation banners are 50 units high on phones; the stand-in draws it where it was asked.
  AdBox* box =
      position == BannerPosition::BottomCenter
          ? AdBox::BottomStrip("Mediation banner", static_cast<int>(50 * Screen::dpi / 160))
          : AdBox::At("Mediation banner", 0, 0, Screen::width * 160.f / Screen::dpi, 50);
  box->Show(false);
  u.box = box;
  Load(unit, Format::Banner);
}

void AdMediation::SetBannerBackgroundColor(const std::string& unit, Color color) {
  if (AdBox* box = BoxOf(unit)) box->SetBackground(color);
}

// CreateBanner has already started a load, so this one takes effect after a failure has put the
// unit back to Idle.
void AdMediation::LoadBanner(const std::string& unit) {
  HC_CHECK(BoxOf(unit), "the banner '", unit, "' was never created");
  Load(unit, Format::Banner);
}

void AdMediation::ShowBanner(const std::string& unit) { ShowBox(unit, Banner); }

// Each call on a ready unit pays again, even if the box was already visible. The callback may hold
// `events` by reference because callers pass a member of this object, not a local.
void AdMediation::ShowBox(const std::string& unit, FormatEvents& events) {
  AdBox* box = BoxOf(unit);
  if (!box) return;
  box->Show(true);
  if (!IsReady(unit)) return;
  // A showing banner is an impression.
  const MediationAdInfo info = units_[unit].info;
  ServiceScheduler::Get().After(
      0, [&events, unit, info] { events.OnAdRevenuePaidEvent.Invoke(unit, info); });
}

void AdMediation::HideBanner(const std::string& unit) {
  if (AdBox* box = BoxOf(unit)) box->Show(false);
}

// Serves rectangles too. The entry is kept, not erased: a generation restarted at 0 could match an
// answer still on its way.
void AdMediation::DestroyBanner(const std::string& unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  if (AdBox* box = it->second.box.Get()) box->Remove();
  it->second.box = nullptr;
  it->second.state = State::Idle;
  ++it->second.generation;
}

void AdMediation::CreateMRec(const std::string& unit, float x, float y) {
  DestroyBanner(unit);
  Unit& u = UnitFor(unit, Format::MRec);
  AdBox* box = AdBox::At("Medium rectangle ad", x, y, 300, 250);
  box->Show(false);
  u.box = box;
  Load(unit, Format::MRec);
}

void AdMediation::ShowMRec(const std::string& unit) { ShowBox(unit, MRec); }

void AdMediation::HideMRec(const std::string& unit) { HideBanner(unit); }
void AdMediation::DestroyMRec(const std::string& unit) { DestroyBanner(unit); }

}  // namespace hc
