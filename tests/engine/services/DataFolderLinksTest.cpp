// A link left in the data folder in place of a file the game writes used to be followed: the
// folder lock truncated its target to the process number, the event records grew it by a line
// per event, the save wrote a database into it. Each is now refused with one line and the target
// keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/services/Analytics.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

struct LinkCase {
  const char* file;
  const char* target;  // its bytes; an empty file is what SQLite would take for a new database
  const char* line;    // the one warning or error line says this, the file's name and why
  // Plays a little with the folder; what it returns is kept open until the checks are done.
  std::function<std::shared_ptr<void>(const fs::path& folder)> play;
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.file; }

class LinkInTheDataFolder : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkInTheDataFolder, IsRefusedWithOneLineAndItsTargetIsLeftAlone) {
  const LinkCase& c = GetParam();
  test::TempDir dir;
  const fs::path folder = dir / "data", target = dir / "elsewhere";
  fs::create_directories(folder);
  test::WriteFile(target, c.target);
  fs::create_symlink(target, folder / c.file);
  DataDirectory::SetOverride(folder);

  std::shared_ptr<void> open;
  {
    LogCapture log;
    open = c.play(folder);
    ASSERT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);
    const std::string& line = log.entries().back().message;
    EXPECT_NE(line.find(c.line), std::string::npos) << line;
    EXPECT_NE(line.find(c.file), std::string::npos) << line;
    EXPECT_NE(line.find(DataFile::kLinkRefused), std::string::npos) << line;
  }
  open.reset();
  DataDirectory::SetOverride({});
  EXPECT_TRUE(fs::is_symlink(folder / c.file)) << "the link itself stays where it is";
  EXPECT_EQ(test::ReadFile(target), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LinkInTheDataFolder,
    ::testing::Values(LinkCase{DataDirectoryLock::kFileName, "the player's notes\n",
                               "could not lock",
                               [](const fs::path& folder) -> std::shared_ptr<void> {
                                 auto held = DataDirectoryLock::Acquire(folder);
                                 EXPECT_EQ(held.status, DataDirectoryLock::Status::Unlockable);
                                 return std::move(held.lock);
                               }},
                      LinkCase{Analytics::kFileName, "the player's notes\n", "could not append",
                               [](const fs::path&) -> std::shared_ptr<void> {
                                 Analytics::SetAnalyticsCollectionEnabled(true);
                                 Analytics::LogEvent("SHOW_INTER");
                                 Analytics::LogEvent("SHOW_REWARDED");
                                 return nullptr;
                               }},
                      LinkCase{"prefs.sqlite", "", "could not open",
                               [](const fs::path& folder) -> std::shared_ptr<void> {
                                 auto clock = std::make_shared<double>(0);
                                 SqliteStoreSettings settings;
                                 settings.clock = [clock] { return *clock; };
                                 std::shared_ptr<PreferenceStore> store =
                                     SqlitePreferenceStore::Open(folder / "prefs.sqlite", settings);
                                 store->SetInt("Fish", 3);
                                 *clock +=
                                     settings.reopenInterval + 1;  // tried again, refused again
                                 store->Poll();
                                 store->SetInt("Fish", 4);
                                 EXPECT_FALSE(store->SavingProblem().empty());
                                 return store;
                               }}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name;
    });

}  // namespace
}  // namespace hc
