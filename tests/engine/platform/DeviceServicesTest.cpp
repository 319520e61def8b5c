/*
 * Exercises the services that stand between the game and the device: the Android class registry,
 * haptics, the asset folder and the main-thread queue. The first three keep static state, so each
 * test installs its own doubles or overrides before it looks at the results. The dispatcher tests
 * run on the engine fixture, where Step() advances frames and the queued work runs inside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

class AndroidBridgeTest : public ::testing::Test {
 protected:
  // Registered classes live in static state, so they are dropped after each test; otherwise the
  // test that expects no classes could find those of another.
  ~AndroidBridgeTest() override { AndroidBridge::ClearClasses(); }
};

TEST_F(AndroidBridgeTest, TheDesktopHasNoAndroidClasses) {
  EXPECT_EQ(AndroidBridge::FindClass("com.brackwell.utility.PlayerPrefsNativeAndroid"), nullptr);
  AndroidResult activity = AndroidBridge::CurrentActivity();
  EXPECT_FALSE(activity.ok());
  EXPECT_NE(activity.error.find("ClassNotFoundException"), std::string::npos);
}

TEST_F(AndroidBridgeTest, ADoubleAnswersStaticCallsFieldsAndInstanceMethods) {
  // A stand-in for a shared-preferences reader: instance() hands out an object whose GetString
  // gets the activity, the key and the default.
  auto activity = std::make_shared<AndroidObject>("android.app.Activity");
  // CurrentActivity() gets its object from this class's static field, so registering the double is
  // what makes the call succeed later in the test.
  auto player = std::make_shared<AndroidClass>(std::string(AndroidBridge::kPlayerClass));
  player->SetStaticField(std::string(AndroidBridge::kActivityField), activity);
  auto reader = std::make_shared<AndroidObject>("Reader");
  // The lambda captures the test's locals by reference, so it may only be called while this test
  // body is still running.
  reader->DefineMethod("GetString", [&](const AndroidArgs& args) -> AndroidResult {
    if (args.size() != 3 || std::get<AndroidObjectPtr>(args[0]) != activity)
      return AndroidResult::Error("java.lang.IllegalArgumentException");
    // The known key yields a fixed text; any other key hands back the third argument, as a
    // preference reader does with its default. The empty braces are the error part, meaning
    // success.
    return {std::get<std::string>(args[1]) == "IABTCF_AddtlConsent" ? AndroidValue("2~2878~dv")
                                                                    : args[2],
            {}};
  });
  auto cls = std::make_shared<AndroidClass>("com.example.Reader");
  cls->DefineStaticMethod("instance", [&](const AndroidArgs&) -> AndroidResult {
    return {reader, {}};
  });
  // Succeeds without an object, which NewObject() must turn into the "returned no object" error
  // checked below.
  cls->DefineConstructor([](const AndroidArgs&) -> AndroidResult { return {}; });
  AndroidBridge::RegisterClass(player);
  AndroidBridge::RegisterClass(cls);

  auto found = AndroidBridge::FindClass("com.example.Reader");
  ASSERT_EQ(found, cls);
  auto instance = found->CallStatic("instance").As<AndroidObjectPtr>();
  ASSERT_TRUE(instance.has_value());
  auto current = AndroidBridge::CurrentActivity();
  ASSERT_TRUE(current.ok());
  AndroidArgs args = {current.value, std::string("IABTCF_AddtlConsent"), std::string("")};
  EXPECT_EQ((*instance)->Call("GetString", args).As<std::string>(), "2~2878~dv");
  args[1] = std::string("Other");
  args[2] = std::string("fallback");
  EXPECT_EQ((*instance)->Call("GetString", args).As<std::string>(), "fallback");

  // The errors a caller must be ready for, as a Java exception's text.
  EXPECT_NE((*instance)->Call("GetInt", args).error.find("NoSuchMethodError"), std::string::npos);
  EXPECT_NE(found->GetStatic("mSingleton").error.find("NoSuchFieldError"), std::string::npos);
  EXPECT_NE(found->NewObject().error.find("returned no object"), std::string::npos);
  // As() gives nullopt when the value has another type, so a caller can tell a wrong type from a
  // real value without an exception.
  EXPECT_EQ(found->CallStatic("instance").As<int>(), std::nullopt);  // wrong type asked for
}

TEST(Haptics, PlaysThroughADeviceAndDoesNothingWithoutOne) {
  Haptics::SetDevice(nullptr);
  Haptics::PlayFallbackPreset();  // no device: nothing to reach, nothing to fail
  std::vector<HapticPreset> played;
  // The device holds a reference to the local vector, so it must be taken out again before the
  // test returns.
  Haptics::SetDevice([&](HapticPreset p) { played.push_back(p); });
  Haptics::SetFallbackPreset(HapticPreset::HeavyImpact);
  Haptics::PlayFallbackPreset();
  Haptics::Play(HapticPreset::Selection);
  Haptics::SetDevice(nullptr);
  Haptics::PlayFallbackPreset();
  // Just two presets arrive: the calls made before a device was set and after it was removed leave
  // no trace and are not replayed.
  EXPECT_EQ(played,
            (std::vector<HapticPreset>{HapticPreset::HeavyImpact, HapticPreset::Selection}));
}

TEST(AssetDirectory, OverrideThenVariableThenTheCheckout) {
  test::ScopedEnv env("HOUSECAT_ASSETS_DIR", "/opt/housecat/assets");
  AssetDirectory::SetOverride("/tmp/flag-assets");
  EXPECT_EQ(AssetDirectory::Get(), "/tmp/flag-assets");
  AssetDirectory::SetOverride({});
  EXPECT_EQ(AssetDirectory::Get(), "/opt/housecat/assets");
  // This nested guard hides the outer value and is destroyed first, so it restores the outer value
  // before the outer guard restores the original one.
  test::ScopedEnv empty("HOUSECAT_ASSETS_DIR", "");
  // An empty variable counts as unset, so the path now comes from the fallback. Its full location
  // depends on the machine, hence only the last part and absoluteness are checked.
  EXPECT_EQ(AssetDirectory::Get().filename(), "assets");
  EXPECT_TRUE(AssetDirectory::Get().is_absolute());
}

class MainThreadDispatcherTest : public test::EngineTest {
 protected:
  // Runs `fn` on the main thread during the next frame's Update.
  struct Probe : MonoBehaviour {
    std::function<void()> onUpdate;
    void Update() override {
      // The exchange empties onUpdate before the call, so the function runs once even though
      // Update() is called every frame.
      if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
  };
};

TEST_F(MainThreadDispatcherTest, WorkFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
  MainThreadDispatcher& dispatcher = MainThreadDispatcher::Get();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::thread sdk([&] {
    for (int i = 0; i < 3; ++i)
      dispatcher.Enqueue([&] { ranOn.push_back(std::this_thread::get_id()); });
  });
  // Joining first means all three items are queued and the other thread is done, so the checks
  // below do not race with it.
  sdk.join();
  EXPECT_TRUE(ranOn.empty());
  EXPECT_EQ(dispatcher.pendingCount(), 3u);
  Step();
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, mainThread));
  EXPECT_EQ(dispatcher.pendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, WorkQueuedDuringAFrameOrByQueuedWorkWaitsForTheNextFrame) {
  MainThreadDispatcher& dispatcher = MainThreadDispatcher::Get();
  Probe* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  // Traced by frame: Update in frame 1 queues the first item, frame 2 runs it and it queues the
  // second, and frame 3 runs that one. Draining the queue until empty would put both in frame 2.
  probe->onUpdate = [&] {
    dispatcher.Enqueue([&] {
      journal.push_back("first at " + std::to_string(Time::frameCount));
      dispatcher.Enqueue(
          [&] { journal.push_back("second at " + std::to_string(Time::frameCount)); });
    });
  };
  Step(3);
  EXPECT_EQ(journal, (test::Journal{"first at 2", "second at 3"}));
}

}  // namespace
}  // namespace hc
