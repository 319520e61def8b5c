#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../platform/PlatformTestSupport.h"
#include "EngineFixture.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/AdFill.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/services/Analytics.h"
#include "engine/services/NativeAdLibrary.h"
#include "engine/services/RemoteConfig.h"

namespace hc::test {

// A headless engine with the stand-in services on a plain fill, the data directory in a fresh
// folder (where the JSON lines go), the native-ad library registered and an English device.
class AdsTest : public EngineTest {
 protected:
  AdsTest() {
    DataDirectory::SetOverride(dir.path());
    AdFill::settings() = AdFillSettings{};
    Analytics::SetAnalyticsCollectionEnabled(true);
    RemoteConfig::SetServerFile({});
    AndroidBridge::ClearClasses();
    NativeAdLibrary::Register();
    DeviceLanguage::SetOverride(SystemLanguage::English);
  }
  ~AdsTest() override {
    AndroidBridge::ClearClasses();
    DeviceLanguage::SetOverride(std::nullopt);
    AdFill::settings() = AdFillSettings{};
    DataDirectory::SetOverride({});
  }

  // Every line of a JSON-lines file of the data directory, parsed (a line that does not parse
  // fails the test).
  std::vector<nlohmann::ordered_json> Lines(const char* file) {
    std::vector<nlohmann::ordered_json> out;
    std::istringstream in(ReadFile(dir / file));
    for (std::string line; std::getline(in, line);) {
      auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << file << ": " << line;
      out.push_back(parsed);
    }
    return out;
  }
  std::vector<nlohmann::ordered_json> Events(const std::string& name) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& line : Lines(Analytics::kFileName))
      if (line["event"] == name) out.push_back(line);
    return out;
  }

  // The full-screen placeholder on the screen, or null.
  static AdFullScreen* Screen() { return FindObjectOfType<AdFullScreen>(); }
  // Lets the countdown of the placeholder run out and presses its close button.
  void WatchToTheEnd() {
    for (int i = 0; i < 600 && Screen() && !Screen()->closeable(); ++i) Step();
    if (AdFullScreen* s = Screen()) {
      EXPECT_TRUE(s->Close());
    }
    Step(2);
  }

  TempDir dir;
};

}  // namespace hc::test
