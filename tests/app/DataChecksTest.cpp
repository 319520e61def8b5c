// Every loader of a data file, handed a path that is not a safe file, says so in one error line
// and keeps its safe default; the data check reads each kind of file with its loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AllowedDataFolder.h"
#include "app/DataChecks.h"
#include "app/InputScript.h"
#include "app/text/FontLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/services/StringTable.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/SO/ItemDataSO.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// Gives loaders with different signatures and results one shape, so that a single loop can drive
// them all.
struct Loader {
  const char* name;
  // Loads `file`; true when what it gives is the loader's safe default.
  std::function<bool(const fs::path&)> loadGivesDefault;
};

// Each entry checks only the returned or stored result; the error line is checked by the test. A
// new loader joins the test by adding an entry here.
const Loader kLoaders[] = {
    {"physics layers",
     [](const fs::path& f) {
       // The load has to come before the table is fetched, because the table is shared state and
       // the check is about what it holds after the refusal.
       bool loaded = PhysicsLayers::Load(f);
       const auto& t = PhysicsLayers::Get();
       return !loaded && t.names == PhysicsLayers::BuiltIn().names &&
              t.tags == PhysicsLayers::BuiltIn().tags;
     }},
    {"sprites",
     [](const fs::path& f) {
       SpriteLibrary lib;
       return !lib.Load(f) && lib.sprites().empty();
     }},
    {"item list", [](const fs::path& f) { return ItemDataSO::Load(f).listItemData.empty(); }},
    {"font aliases", [](const fs::path& f) { return FontLibrary::ReadAliases(f).empty(); }},
    {"locales",
     [](const fs::path& f) {
       // Compares only the number of locales with the built-in list, not their contents.
       return LocalizationSettings::ReadLocales(f).size() ==
              LocalizationSettings::BuiltInLocales().size();
     }},
    {"string table",
     [](const fs::path& f) {
       std::string error;
       StringTable table = StringTable::Load(f, "Game", "en", error);
       return !error.empty() && table.size() == 0;
     }},
    {"sound clip", [](const fs::path& f) { return AudioClip::Load(f) == nullptr; }},
    {"animator controller",
     [](const fs::path& f) { return AnimatorController::Load(f.string())->empty(); }},
    {"timeline",
     [](const fs::path& f) { return TimelineAsset::Load(f.string())->tracks().empty(); }},
    {"input script",
     [](const fs::path& f) {
       std::string error;
       return !InputScript::Load(f, error).has_value() && !error.empty();
     }},
};

// Keeps two temporary folders, of which only the first is allowed for data. The member order
// matters: `allow` is built from the path of `allowed`, so it must be declared after it, and it is
// then destroyed before that folder goes.
class LoaderPaths : public ::testing::Test {
 protected:
  LoaderPaths() {
    // A folder with a file's name, so the extension alone cannot pass for a file.
    fs::create_directories(allowed / "folder.json");
    // Holds well-formed layer data, so for that loader only its place can be the reason for the
    // refusal.
    WriteFile(outside / "elsewhere.json", R"({"layers": [], "tags": []})");
  }
  // The layer table outlives the test, so the project's own layers are loaded again for the tests
  // that follow.
  ~LoaderPaths() override {
    LogCapture quiet;
    PhysicsLayers::Load(PhysicsLayers::ProjectFile());
  }
  TempDir allowed, outside;
  AllowedDataFolder allow{allowed.path()};
};

TEST_F(LoaderPaths, EveryLoaderRefusesABadPathWithOneLineAndKeepsItsDefault) {
  struct Path {
    const char* what;
    fs::path path;
    const char* fault;
  };
  // The last path begins with the allowed folder's own text yet leads to the other one:
  // /tmp/a/../b/elsewhere.json is /tmp/b/elsewhere.json. Comparing unresolved prefixes would let
  // it through.
  const Path paths[] = {
      {"a folder", allowed / "folder.json", "a folder, not a file"},
      {"an empty path", "", "no file named"},
      {"a missing file", allowed / "missing.json", "no such file"},
      {"a device", "/dev/zero", "not a regular file"},
      {"outside the asset folder", outside / "elsewhere.json", "outside the asset folder"},
      {"out through ..", allowed / ".." / outside.path().filename() / "elsewhere.json",
       "outside the asset folder"},
  };
  for (const Loader& loader : kLoaders) {
    for (const Path& p : paths) {
      SCOPED_TRACE(std::string(loader.name) + ", " + p.what);
      // A fresh capture for each pair of loader and path, so the count of one below cannot include
      // an earlier pair's error.
      LogCapture log;
      EXPECT_TRUE(loader.loadGivesDefault(p.path));
      ASSERT_EQ(log.Count(LogLevel::Error), 1);
      for (const auto& e : log.entries()) {
        if (e.level != LogLevel::Error) continue;
        EXPECT_NE(e.message.find(p.fault), std::string::npos) << e.message;
        // The line must also name the file, in the form the data reader displays it.
        EXPECT_NE(e.message.find(DataReader::DisplayName(p.path)), std::string::npos) << e.message;
      }
    }
  }
}

// A small data folder: a bed table with one bad field that two templates read, and a
// special-item popup whose clip list names a clip that is not there. Each fault is told once and
// only the file that holds it fails.
TEST(DataCheckFolder, AFaultIsToldOnceInTheFileThatHoldsIt) {
  TempDir assets;
  AllowedDataFolder allow{assets.path()};
  for (const char* folder : {"items", "prefabs/ui", "videos"})
    fs::create_directories(assets / folder);
  // The real clip is copied before the override is set, because AssetDirectory::Get would
  // afterwards point to the temporary folder itself.
  for (const char* file : {"gas_house.json", "gas_house.png"})
    fs::copy_file(AssetDirectory::Get() / "videos" / file, assets / "videos" / file);
  AssetDirectory::SetOverride(assets.path());
  WriteFile(assets / "items" / "cat_beds.json",
            R"({"items": [{"itemID": 0, "price": "x", "eventItem": false, "sprite": ""}]})");
  // Both templates refer to the same table, which gives its fault two more chances to be reported.
  for (const char* shop : {"shop_a", "shop_b"})
    WriteFile(assets / "prefabs" / "ui" / (std::string(shop) + ".json"),
              R"({"format": 1, "object": {"name": "Shop", "components": [
                  {"type": "PopupShop", "catBedData": "items/cat_beds"}]}})");
  // Only the second entry of listClip is wrong; gas_house was copied above, so the other entries
  // resolve.
  WriteFile(assets / "prefabs" / "ui" / "special.json",
            R"({"format": 1, "object": {"name": "Special", "components": [
                  {"type": "PopupSpecial", "listClip": ["videos/gas_house", "videos/bees"],
                   "listClipTrom": ["videos/gas_house"]}]}})");
  RegisterDataChecks();
  LogCapture log;
  const DataCheck::Report report = DataCheck::Run(assets.path());
  // The override is global, so it is cleared as soon as the run is over and does not reach later
  // tests.
  AssetDirectory::SetOverride({});
  // The comparison is exact: neither shop template may appear, and the order of the two names
  // counts as well.
  EXPECT_EQ(report.bad, (std::vector<std::string>{"assets/items/cat_beds.json",
                                                  "assets/prefabs/ui/special.json"}));
  int priceLines = 0;
  for (const LogCapture::Entry& e : log.entries())
    if (e.message.find("items[0].price") != std::string::npos) ++priceLines;
  EXPECT_EQ(priceLines, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "PopupSpecial.listClip[1]: unknown video clip "
                           "'videos/bees'"));
  // One price line and one clip line make two, so any further error, even an unrelated one, fails
  // the test.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace hc::test
