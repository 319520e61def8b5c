/*
 * Carries calls from the game to a Java ad object and brings its callbacks back by name.
 * StartBridge makes the object, hands over the keys and starts the first load through the
 * subclass's Load; later calls go through Call and Query, which both check for the object. Failed
 * loads come back through Retry, and paid events through ReportPaid.
 */
#include "game/NewAds/Native/NativeAdBridge.h"

#include <charconv>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "game/Ads/AdSettings.h"
#include "game/Ads/AdsConst.h"

namespace hc {

// Names must match exactly, including case. True means the name is known, even when the subclass
// leaves that callback empty; the argument reaches only OnAdPaidEvent.
bool NativeAdBridge::ReceiveNativeMessage(std::string_view method, const std::string& argument) {
  if (method == "onAdLoading")
    onAdLoading();
  else if (method == "onLoadSuccess")
    onLoadSuccess();
  else if (method == "onLoadFail")
    onLoadFail();
  else if (method == "onAdShowFailed")
    onAdShowFailed();
  else if (method == "onAdClosed")
    onAdClosed();
  else if (method == "onMinimize")
    onMinimize();
  else if (method == "OnAdPaidEvent")
    OnAdPaidEvent(argument);
  else
    return false;
  return true;
}

void NativeAdBridge::StartBridge(bool logSteps) {
  if (logSteps) Log::Info("Here1");
  auto cls = AndroidBridge::FindClass(libraryClass);
  AndroidResult made =
      cls ? cls->NewObject()
          : AndroidResult::Error("java.lang.ClassNotFoundException: " + libraryClass);
  if (!made.ok()) {
    // The bridge stays inert: every call does nothing, every query answers false.
    Log::Warning(gameObject()->name, ": no native-ad library object (", made.error, ")");
    return;
  }
  // Has to be set before the keys and the first load, because Call drops everything while this
  // pointer is null.
  nativeAdUtils = *made.As<AndroidObjectPtr>();
  if (logSteps) Log::Info("Here2");
  if (logSteps) Log::Info("Here3");
  if (nativeKeys.empty()) nativeKeys = AdSettings::Get().nativeKeys;
  CallSetupNativeKey(nativeKeys);
  Load();
}

void NativeAdBridge::CallSetupNativeKey(const std::string& keys) {
  // The engine's player class hands out the running activity; the desktop has none.
  AndroidResult activity = AndroidBridge::CurrentActivity();
  Call("setupNativeKey", {activity.ok() ? activity.value : AndroidValue{}, keys});
}

void NativeAdBridge::Call(std::string_view method, const AndroidArgs& args) {
  if (!nativeAdUtils) return;
  AndroidResult r = nativeAdUtils->Call(method, args);
  if (!r.ok()) Log::Error(gameObject()->name, ": ", method, " failed: ", r.error);
}

bool NativeAdBridge::Query(std::string_view method) {
  if (!nativeAdUtils) return false;
  AndroidResult r = nativeAdUtils->Call(method);
  if (!r.ok()) Log::Error(gameObject()->name, ": ", method, " failed: ", r.error);
  // A failed call, or a result that holds no bool, reads as false.
  return r.As<bool>().value_or(false);
}

void NativeAdBridge::Retry() {
  // The count goes up when a retry is scheduled and is reset by the subclass on a successful load.
  // With a limit of 3, the fourth failure in a row schedules nothing.
  if (retryCount >= maxRetries) return;
  ++retryCount;
  StartCoroutine(IERetry());
}

Routine NativeAdBridge::IERetry() {
  co_await WaitForSeconds(retryDelay);
  Load();
}

std::optional<double> NativeAdBridge::ReportPaid(const std::string& message) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t bar = message.find('|'); bar != std::string::npos; bar = message.find('|', from)) {
    parts.push_back(message.substr(from, bar - from));
    from = bar + 1;
  }
  // The text after the last bar is added even when there is no bar, so parts is never empty and
  // parts[0] below exists.
  parts.push_back(message.substr(from));
  double micros = 0;
  const std::string& number = parts[0];
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), micros);
  // Exactly two parts are accepted, the number must use up its whole part and the currency must
  // not be empty: "2500|USD" gives 2500 / 1000000 = 0.0025, while "2500", "25x|USD" and "2500|"
  // are rejected before anything is reported.
  if (parts.size() != 2 || ec != std::errc() || end != number.data() + number.size() ||
      parts[1].empty()) {
    Log::Warning("OnAdPaidEvent received malformed message: ", message);
    return std::nullopt;
  }
  const double revenue = micros / 1000000.0;
  AdRevenue record;
  record.source = AdRevenueSource::kAdNetwork;
  record.revenue = revenue;
  record.currency = "USD";  // whatever currency the library names
  Attribution::Get().TrackAdRevenue(record);
  Analytics::LogEvent(AdsConst::AD_IMPRESSION,
                      {{"ad_platform", "nativeAd"}, {"currency", parts[1]}, {"value", revenue}});
  return revenue;
}

}  // namespace hc
