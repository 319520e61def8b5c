/*
 * Checks which source DataDirectory::Get() takes its folder from, and what it does when that
 * folder cannot be created. The first test walks a table of cases, each with an override and three
 * environment variables pointing into a fresh temp folder, and compares the returned path with the
 * expected one. The second points the variable at an ordinary file. The override is static state,
 * so the loop clears it after each read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// Each variable is unset (nullopt), empty (""), relative ("./..."), or else the name of a folder
// under the test's temp folder.
struct Case {
  const char* name;
  std::optional<std::string> override_, housecat, xdg, home;
  std::string expected;  // under the temp folder
};

// Unset, empty and "./" values pass through untouched, because those forms are themselves under
// test. Anything else becomes a path inside root, so "xdg" turns into the xdg folder of the temp
// folder.
std::optional<std::string> Under(const fs::path& root, const std::optional<std::string>& value) {
  if (!value || value->empty() || value->starts_with("./")) return value;
  return (root / *value).string();
}

TEST(DataDirectory, FirstSetSourceWins) {
  const Case cases[] = {
      {"override beats everything", "flag", "hc", "xdg", "home", "flag"},
      {"HOUSECAT_DATA_DIR beats XDG", std::nullopt, "hc", "xdg", "home", "hc"},
      {"XDG_DATA_HOME beats HOME", std::nullopt, std::nullopt, "xdg", "home", "xdg/housecat"},
      {"HOME last", std::nullopt, std::nullopt, std::nullopt, "home", "home/.local/share/housecat"},
      {"empty HOUSECAT_DATA_DIR counts as unset", std::nullopt, "", "xdg", "home", "xdg/housecat"},
      {"empty XDG_DATA_HOME counts as unset", std::nullopt, std::nullopt, "", "home",
       "home/.local/share/housecat"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "./relative/xdg", "home",
       "home/.local/share/housecat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::ScopedEnv housecat("HOUSECAT_DATA_DIR", Under(dir.path(), c.housecat));
    test::ScopedEnv xdg("XDG_DATA_HOME", Under(dir.path(), c.xdg));
    test::ScopedEnv home("HOME", Under(dir.path(), c.home));
    // An empty path means no override. Under() returns a value whenever it is given one, so the
    // dereference holds.
    DataDirectory::SetOverride(c.override_ ? fs::path(*Under(dir.path(), c.override_))
                                           : fs::path());

    LogCapture log;
    const fs::path got = DataDirectory::Get();
    DataDirectory::SetOverride({});
    EXPECT_EQ(got, dir / c.expected);
    EXPECT_TRUE(fs::is_directory(got)) << "Get() creates the folder";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST(DataDirectory, AFolderThatCannotBeMadeIsReported) {
  test::TempDir dir;
  test::WriteFile(dir / "taken", "a file, not a folder");
  test::ScopedEnv env("HOUSECAT_DATA_DIR", (dir / "taken").string());
  LogCapture log;
  // The chosen path still comes back although no folder could be made there; the failure shows
  // only in the log.
  EXPECT_EQ(DataDirectory::Get(), dir / "taken");
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "taken").string()));
  EXPECT_EQ(test::ReadFile(dir / "taken"), "a file, not a folder");
}

}  // namespace
}  // namespace hc
