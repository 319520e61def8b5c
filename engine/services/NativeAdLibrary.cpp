/*
 * Imitates three Android ad classes with objects that answer through timers and named messages.
 * Make gives each object one NativeAd, shared by its method lambdas and pending timers, so the
 * state lives as long as any of them. The usual order is setupNativeKey, a load, then a show;
 * results go to the receiver named last. The loads counter ties each timer to one load: a new load
 * or Close raises it, and a timer holding an older number does nothing.
 */
#include "engine/services/NativeAdLibrary.h"

#include <charconv>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/services/AdFill.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/services/NativeMessage.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {
namespace {

enum class Kind { Full, Banner, Collapse };

// One library object: what it was set up with and where its ad is.
struct NativeAd {
  Kind kind;
  std::string keys;
  bool setUp = false;
  bool loading = false;
  // A full-screen show uses the ad up, whereas a box show leaves this true, so the same box ad can
  // be shown again until a reload or Close.
  bool loaded = false;
  uint64_t loads = 0;
  std::string receiver;  // the scene object that takes the callbacks
  bool autoReload = false;
  int reloadMs = 30000;
  Ref<AdBox> box;
  std::string layout;  // the control parameters, shown on the placeholder
};
using NativeAdPtr = std::shared_ptr<NativeAd>;

AndroidResult Nothing() { return {}; }
AndroidResult BadArgs(const char* method) {
  return AndroidResult::Error(
      std::string("java.lang.IllegalArgumentException: wrong arguments to ") + method);
}
// Null means either too few arguments or another type, so callers need one test for both. The type
// must match exactly; an integer is not taken for a bool.
template <typename T>
const T* ArgAt(const AndroidArgs& args, size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

const char* KindWord(Kind k) {
  return k == Kind::Full ? "full" : k == Kind::Banner ? "banner" : "collapse";
}

void Load(const NativeAdPtr& ad, const std::string& receiver) {
  // Set before the loading check, so a second call during a load starts nothing but takes over the
  // pending answer.
  ad->receiver = receiver;
  if (ad->loading) return;
  if (!ad->setUp || ad->keys.empty()) {
    SendNativeMessage(receiver, "onLoadFail", "no native keys were set up");
    return;
  }
  ad->loading = true;
  SendNativeMessage(receiver, "onAdLoading");
  const AdFill::Answer answer = AdFill::Get().Load();
  const uint64_t load = ++ad->loads;
  ServiceScheduler::Get().After(answer.latency, [ad, answer, load] {
    // Close during the wait makes this answer stale: Load raises loads from 0 to 1, Close to 2,
    // and the answer for 1 is dropped without a message.
    if (ad->loads != load) return;
    ad->loading = false;
    ad->loaded = answer.ok;
    SendNativeMessage(ad->receiver, answer.ok ? "onLoadSuccess" : "onLoadFail",
                      answer.ok ? "" : "No fill");
  });
}

void Paid(const NativeAd& ad) {
  // Converts the price to millionths. Adding 0.5 before the cast rounds to the nearest, as the
  // product can fall just below a whole number; 0.0123 is sent as "12300|USD".
  const auto micros = static_cast<int64_t>(AdFill::Get().Price() * 1e6 + 0.5);
  SendNativeMessage(ad.receiver, "OnAdPaidEvent", std::to_string(micros) + "|USD");
}

void ShowFull(const NativeAdPtr& ad, const std::string& receiver) {
  ad->receiver = receiver;
  // The chance of a failed show is drawn only for a loaded ad. Either failure leaves the ad
  // unloaded, so the game has to load again before another try.
  if (!ad->loaded || !AdFill::Get().Succeeds()) {
    ad->loaded = false;
    SendNativeMessage(receiver, "onAdShowFailed", "no ad to show");
    return;
  }
  ad->loaded = false;
  // The close handler reads ad->receiver when the screen closes, so a load made meanwhile with
  // another name also redirects onAdClosed.
  AdFullScreen* screen =
      AdFullScreen::Show(AdFullScreen::Kind::Native, "the native-ad library" + ad->layout,
                         AdFill::settings().interstitialSeconds,
                         [ad](bool) { SendNativeMessage(ad->receiver, "onAdClosed"); });
  screen->autoClose = AdFill::settings().autoClose;
  Paid(*ad);
}

void Reload(const NativeAdPtr& ad, uint64_t shownLoad);

void ShowBox(const NativeAdPtr& ad, const std::string& receiver) {
  ad->receiver = receiver;
  // Unlike ShowFull, showing without a loaded ad sends no message.
  if (!ad->loaded) return;
  // The old box has to go first: once ad->box is overwritten, Close could no longer reach it.
  if (AdBox* old = ad->box.Get()) old->Remove();
  const bool collapse = ad->kind == Kind::Collapse;
  const float dpHeight = collapse ? 250.f : 60.f;
  // Android counts 160 dots per inch as one pixel per dp, so at 320 dpi the 60 dp strip is 120
  // pixels high and the 250 dp one 500.
  ad->box = AdBox::BottomStrip(collapse ? "Native collapsible banner (expanded)" : "Native banner",
                               static_cast<int>(dpHeight * Screen::dpi / 160.f));
  Paid(*ad);
  const uint64_t load = ad->loads;
  if (collapse) {
    // The expanded banner folds down after a few seconds and says so.
    ServiceScheduler::Get().After(5.0, [ad, load] {
      // A new load or a Close within the five seconds cancels the fold and its onMinimize.
      if (ad->loads != load || !ad->box) return;
      if (AdBox* b = ad->box.Get()) b->Remove();
      ad->box = AdBox::BottomStrip("Native collapsible banner",
                                   static_cast<int>(60 * Screen::dpi / 160.f));
      SendNativeMessage(ad->receiver, "onMinimize");
    });
  } else if (ad->autoReload) {
    // The delay is fixed here, 30000 ms becoming 30.0 seconds; a later setTimeReload counts from
    // the next show.
    ServiceScheduler::Get().After(ad->reloadMs / 1000.0, [ad, load] { Reload(ad, load); });
  }
}

// Only loads; the old box stays up until the receiver shows the banner again after onLoadSuccess.
// That show starts the next timer, which keeps the cycle going. autoReload is read when the timer
// fires, so switching it off also stops a wait already begun.
void Reload(const NativeAdPtr& ad, uint64_t shownLoad) {
  if (ad->loads != shownLoad || !ad->autoReload || !ad->box) return;
  ad->loaded = false;
  Load(ad, ad->receiver);
}

void Close(const NativeAdPtr& ad) {
  // Raising the counter cancels a pending load answer, fold or reload, none of which may act on a
  // closed ad.
  ++ad->loads;
  ad->loading = false;
  ad->loaded = false;
  // onAdClosed is sent only if a box was there, so hiding a banner that was never shown is silent.
  if (AdBox* b = ad->box.Get()) {
    b->Remove();
    SendNativeMessage(ad->receiver, "onAdClosed");
  }
  ad->box = nullptr;
}

AndroidObjectPtr Make(const char* className, Kind kind) {
  auto object = std::make_shared<AndroidObject>(className);
  auto ad = std::make_shared<NativeAd>();
  ad->kind = kind;
  // "setupNativeKey"(activity, keys): the activity is whatever the player class gave (none on the
  // desktop).
  object->DefineMethod("setupNativeKey", [ad](const AndroidArgs& args) {
    const std::string* keys = ArgAt<std::string>(args, 1);
    if (args.size() != 2 || !keys) return BadArgs("setupNativeKey");
    ad->keys = *keys;
    ad->setUp = true;
    return Nothing();
  });
  // Wraps an action that takes just the receiver's name. The call itself returns nothing; the
  // outcome arrives as a message. method is kept as a bare pointer, so it must outlive the object,
  // as a string literal does.
  auto byName = [ad](const char* method, void (*action)(const NativeAdPtr&, const std::string&)) {
    return [ad, method, action](const AndroidArgs& args) {
      const std::string* name = ArgAt<std::string>(args, 0);
      if (args.size() != 1 || !name) return BadArgs(method);
      action(ad, *name);
      return Nothing();
    };
  };
  auto query = [ad](const AndroidArgs&) { return AndroidResult{ad->loaded, {}}; };
  auto close = [ad](const AndroidArgs&) {
    Close(ad);
    return Nothing();
  };
  auto setControls = [ad](const AndroidArgs& args) {
    const bool* v1 = ArgAt<bool>(args, 0);
    const bool* v2 = ArgAt<bool>(args, 1);
    const bool* v3 = ArgAt<bool>(args, 2);
    const std::string* cta = ArgAt<std::string>(args, 3);
    if (args.size() != 4 || !v1 || !v2 || !v3 || !cta) return BadArgs("setControlParams");
    // Starts with a space because ShowFull appends it to the placeholder's title: false, true,
    // false and "red" give " (layout v1=0 v2=1 v3=0 cta=red)".
    ad->layout = std::string(" (layout v1=") + (*v1 ? "1" : "0") + " v2=" + (*v2 ? "1" : "0") +
                 " v3=" + (*v3 ? "1" : "0") + " cta=" + *cta + ")";
    return Nothing();
  };
  switch (kind) {
    case Kind::Full:
      object->DefineMethod("loadNativeFull", byName("loadNativeFull", &Load));
      object->DefineMethod("isNativeFullLoaded", query);
      object->DefineMethod("showNativeFull", byName("showNativeFull", &ShowFull));
      object->DefineMethod("setControlParams", setControls);
      object->DefineMethod("setCloseButtonSize", [](const AndroidArgs& args) {
        if (args.size() != 1 || !ArgAt<std::string>(args, 0)) return BadArgs("setCloseButtonSize");
        return Nothing();
      });
      break;
    case Kind::Banner:
      object->DefineMethod("loadNativeBanner", byName("loadNativeBanner", &Load));
      object->DefineMethod("isNativeBannerLoaded", query);
      object->DefineMethod("showNativeBanner", byName("showNativeBanner", &ShowBox));
      object->DefineMethod("hideNativeBanner", close);
      object->DefineMethod("setAutoReload", [ad](const AndroidArgs& args) {
        const bool* on = ArgAt<bool>(args, 0);
        if (args.size() != 1 || !on) return BadArgs("setAutoReload");
        ad->autoReload = *on;
        return Nothing();
      });
      object->DefineMethod("setTimeReload", [ad](const AndroidArgs& args) {
        const std::string* ms = ArgAt<std::string>(args, 0);
        int value = 0;
        if (args.size() != 1 || !ms) return BadArgs("setTimeReload");
        auto [end, ec] = std::from_chars(ms->data(), ms->data() + ms->size(), value);
        // The whole text must be a positive number: "5000" is taken, while "5000ms", "+5000" and
        // "0" are refused and leave the former interval in place.
        if (ec != std::errc() || end != ms->data() + ms->size() || value <= 0)
          return AndroidResult::Error("java.lang.NumberFormatException: For input string: \"" +
                                      *ms + "\"");
        ad->reloadMs = value;
        return Nothing();
      });
      // Hides the box without giving up the ad or raising loads, so activeNativeBanner can bring
      // it back; hideNativeBanner discards both.
      object->DefineMethod("inactiveNativeBanner", [ad](const AndroidArgs&) {
        if (AdBox* b = ad->box.Get()) b->Show(false);
        return Nothing();
      });
      object->DefineMethod("activeNativeBanner", [ad](const AndroidArgs&) {
        if (AdBox* b = ad->box.Get()) b->Show(true);
        return Nothing();
      });
      break;
    case Kind::Collapse:
      object->DefineMethod("loadCollapse", byName("loadCollapse", &Load));
      object->DefineMethod("isNativeCollapseLoaded", query);
      object->DefineMethod("showCollapse", byName("showCollapse", &ShowBox));
      object->DefineMethod("hideNativeCollapse", close);
      object->DefineMethod("setControlParams", setControls);
      break;
  }
  Log::Info("Native-ad library (desktop stand-in): new ", KindWord(kind), " ad object");
  return object;
}

// Each construction calls Make afresh, so two objects of one class share no keys, receiver or box.
// name is captured as a pointer and must stay valid as long as the class is registered.
void RegisterClass(const char* name, Kind kind) {
  auto cls = std::make_shared<AndroidClass>(name);
  cls->DefineConstructor([name, kind](const AndroidArgs& args) {
    if (!args.empty()) return BadArgs("<init>");
    return AndroidResult{Make(name, kind), {}};
  });
  AndroidBridge::RegisterClass(std::move(cls));
}

}  // namespace

void NativeAdLibrary::Register() {
  RegisterClass(kFullClass, Kind::Full);
  RegisterClass(kBannerClass, Kind::Banner);
  RegisterClass(kCollapseClass, Kind::Collapse);
}

}  // namespace hc
