#include "game/Utils/PlayerPrefsNative.h"

#include <type_traits>

#include "engine/core/Log.h"

namespace hc {
namespace {

// What a Java call would report as its failure: the base error and a stack trace. The bridge has
// no Java stack, so the trace names the bridge call that failed.
struct BridgeError {
  std::string base;
  std::string trace;
};

// Steps 1 and 2: bind the bridge object and the activity, if not bound yet. False with `error`
// set when a call failed; true otherwise (even when an object is still missing).
bool Bind(std::shared_ptr<AndroidClass>& apiClass, AndroidObjectPtr& apiInstance,
          AndroidObjectPtr& activity, BridgeError& error) {
  if (!apiInstance) {
    if (!apiClass) {
      apiClass = AndroidBridge::FindClass(PlayerPrefsNative::BridgeClass);
      if (!apiClass) {
        error = {std::string("java.lang.ClassNotFoundException: ") + PlayerPrefsNative::BridgeClass,
                 "  at AndroidJavaClass(" + std::string(PlayerPrefsNative::BridgeClass) + ")"};
        return false;
      }
    }
    AndroidResult made = apiClass->CallStatic("instance");
    if (!made.ok()) {
      error = {made.error, "  at " + std::string(PlayerPrefsNative::BridgeClass) + ".instance()"};
      return false;
    }
    if (auto obj = made.As<AndroidObjectPtr>()) apiInstance = *obj;
  }
  if (!activity) {
    AndroidResult a = AndroidBridge::CurrentActivity();
    if (!a.ok()) {
      error = {a.error, "  at UnityPlayer.currentActivity"};
      return false;
    }
    if (auto obj = a.As<AndroidObjectPtr>()) activity = *obj;
  }
  return true;
}

std::string Text(const AndroidValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  return "";
}

template <typename T>
T Get(const char* method, const char* errorText, const std::string& key, const T& valueDefault,
      std::shared_ptr<AndroidClass>& apiClass, AndroidObjectPtr& apiInstance,
      AndroidObjectPtr& activity) {
  BridgeError error;
  if (!Bind(apiClass, apiInstance, activity, error)) {
    Log::Error(errorText, error.base, "\n", error.trace);
    return valueDefault;
  }
  if (!apiInstance || !activity) {
    Log::Info("remainMemory nullllll");
    return valueDefault;
  }
  AndroidResult r = apiInstance->Call(method, {activity, key, valueDefault});
  if (!r.ok()) {
    Log::Error(errorText, r.error, "\n", "  at ", PlayerPrefsNative::BridgeClass, ".", method,
               "()");
    return valueDefault;
  }
  auto value = r.As<T>();
  if (!value) {
    Log::Error(errorText, "the bridge's ", method, " returned no ",
               std::is_same_v<T, int> ? "int" : "string", "\n", "  at ",
               PlayerPrefsNative::BridgeClass, ".", method, "()");
    return valueDefault;
  }
  Log::Info("SharePref ", key, " : ", Text(r.value));
  return *value;
}

}  // namespace

std::string PlayerPrefsNative::GetString(const std::string& key, const std::string& valueDefault) {
  return Get<std::string>("GetString", "PlayerPrefsNative GetString is error: ", key, valueDefault,
                          _apiClass, _apiInstance, _currentActivity);
}

int PlayerPrefsNative::GetInt(const std::string& key, int valueDefault) {
  return Get<int>("GetInt", "PlayerPrefsNative GetInt is error: ", key, valueDefault, _apiClass,
                  _apiInstance, _currentActivity);
}

void PlayerPrefsNative::Reset() {
  _apiClass = nullptr;
  _apiInstance = nullptr;
  _currentActivity = nullptr;
}

}  // namespace hc
