#pragma once

#include <memory>
#include <string>

#include "engine/platform/AndroidBridge.h"

namespace hc {

// Reads values that other parts of the Android app keep in its own shared-preferences store (the
// ad consent string), through the bridge class "com.brackwell.utility.PlayerPrefsNativeAndroid".
// Never fails to its caller: on any error, or without the Android objects (always on the
// desktop), it logs and returns the default, and tries the lookups again on the next call.
class PlayerPrefsNative {
 public:
  static constexpr const char* BridgeClass = "com.brackwell.utility.PlayerPrefsNativeAndroid";

  static std::string GetString(const std::string& key, const std::string& valueDefault);
  static int GetInt(const std::string& key, int valueDefault);
  // Forgets the bound objects (tests, and an app that restarts its activity).
  static void Reset();

 private:
  static inline std::shared_ptr<AndroidClass> _apiClass;
  static inline AndroidObjectPtr _apiInstance;
  static inline AndroidObjectPtr _currentActivity;
};

}  // namespace hc
