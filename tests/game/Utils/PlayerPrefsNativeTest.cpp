/*
 * Checks reading Android shared preferences from native code, using Java classes registered with
 * AndroidBridge by the fixture. A read needs the bridge class and a current activity; when a
 * lookup or the Java call fails, it logs an error and returns the caller's default. Registered
 * classes and the reader's state are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/Utils/PlayerPrefsNative.h"

namespace hc::test {
namespace {

class PlayerPrefsNativeTest : public EngineTest {
 protected:
  PlayerPrefsNativeTest() { PlayerPrefsNative::Reset(); }
  ~PlayerPrefsNativeTest() override {
    // The registered methods capture the fixture, so the classes must go before it does.
    AndroidBridge::ClearClasses();
    PlayerPrefsNative::Reset();
  }
  // The app's shared preferences behind the bridge class, and a running activity.
  void InstallAndroid(bool withActivity) {
    auto bridge = std::make_shared<AndroidClass>(PlayerPrefsNative::BridgeClass);
    auto object = std::make_shared<AndroidObject>(PlayerPrefsNative::BridgeClass);
    // Argument 1 is the key and argument 2 the default, which is handed back for unknown keys. An
    // empty second member in the result means no error.
    object->DefineMethod("GetString", [this](const AndroidArgs& a) -> AndroidResult {
      ++calls;
      auto key = std::get<std::string>(a.at(1));
      if (key == "IABTCF_AddtlConsent") return {std::string("1~2.3"), ""};
      return {a.at(2), ""};
    });
    // Fails on each call, to drive the path where the Java side itself reports an error.
    object->DefineMethod("GetInt", [](const AndroidArgs&) -> AndroidResult {
      return AndroidResult::Error("java.lang.ClassCastException");
    });
    bridge->DefineStaticMethod("instance", [object](const AndroidArgs&) -> AndroidResult {
      return {object, ""};
    });
    AndroidBridge::RegisterClass(bridge);
    if (withActivity) {
      auto player = std::make_shared<AndroidClass>(std::string(AndroidBridge::kPlayerClass));
      player->SetStaticField(std::string(AndroidBridge::kActivityField),
                             std::make_shared<AndroidObject>("android.app.Activity"));
      AndroidBridge::RegisterClass(player);
    }
  }
  int calls = 0;
};

TEST_F(PlayerPrefsNativeTest, OnTheDesktopEveryReadLogsAndReturnsTheDefault) {
  EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", "none"), "none");
  EXPECT_EQ(PlayerPrefsNative::GetInt("x", 7), 7);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "PlayerPrefsNative GetString is error: java.lang.ClassNotFoundException"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayerPrefsNative GetInt is error: "));
}

TEST_F(PlayerPrefsNativeTest, ReadsThroughTheBridgeOnceTheActivityExists) {
  InstallAndroid(false);
  EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", ""), "");
  // The empty string above equals the default and proves little; the zero count shows that the
  // Java method was not reached without an activity.
  EXPECT_EQ(calls, 0);
  // The lookups are tried again on the next call.
  InstallAndroid(true);
  // Drops the state left by the failed attempt before reading through the newly registered
  // classes.
  PlayerPrefsNative::Reset();
  EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", ""), "1~2.3");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "SharePref IABTCF_AddtlConsent : 1~2.3"));
  // This default comes back from the Java method itself, not from the error path.
  EXPECT_EQ(PlayerPrefsNative::GetString("other", "fallback"), "fallback");
  // A Java error inside the call gives the default too.
  EXPECT_EQ(PlayerPrefsNative::GetInt("n", 3), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "PlayerPrefsNative GetInt is error: java.lang.ClassCastException"));
}

}  // namespace
}  // namespace hc::test
