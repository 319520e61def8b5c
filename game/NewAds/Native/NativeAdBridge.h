#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/services/NativeMessage.h"

namespace hc {

// What the three native-ad bridges share: one object of the native-ad library made at start, calls
// by method name with plain arguments, callbacks by method name on this scene object, and the
// retry of failed loads. Without a library object every call does nothing and every query answers
// false.
class NativeAdBridge : public MonoBehaviour, public NativeMessageReceiver {
 public:
  static constexpr int maxRetries = 3;

  AndroidObjectPtr nativeAdUtils;
  std::string nativeKeys;  // scene data; defaults to the build setting
  int retryCount = 0;
  float retryDelay = 10.f;  // seconds of game time
  std::string libraryClass;

  void CallSetupNativeKey(const std::string& keys);

  // The library's callbacks; a bridge overrides the ones it answers.
  virtual void onAdLoading() {}
  virtual void onLoadSuccess() {}
  virtual void onLoadFail() {}
  virtual void onAdShowFailed() {}
  virtual void onAdClosed() {}
  virtual void onMinimize() {}
  virtual void OnAdPaidEvent(const std::string& message) = 0;

  bool ReceiveNativeMessage(std::string_view method, const std::string& argument) override;

 protected:
  NativeAdBridge() = default;
  // The bridge's own load call ("loadNativeFull", ...).
  virtual void Load() = 0;

  // Start steps 2 to 5: make the library object, set up the keys, start the first load. The banner
  // bridges log "Here1", "Here2", "Here3" around the creation.
  void StartBridge(bool logSteps);
  void Call(std::string_view method, const AndroidArgs& args = {});
  void CallWithName(std::string_view method) { Call(method, {AndroidValue(gameObject()->name)}); }
  bool Query(std::string_view method);
  // After a failed load (or showing): up to maxRetries loads, retryDelay apart on game time.
  void Retry();
  // Reports a paid event ("<micros>|<currency>") to the attribution SDK and the analytics
  // service; the revenue in USD, or nothing for a malformed message.
  std::optional<double> ReportPaid(const std::string& message);

 private:
  Routine IERetry();
};

}  // namespace hc
