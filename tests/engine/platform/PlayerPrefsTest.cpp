/*
 * Checks that the static PlayerPrefs calls reach whichever store is installed: the in-memory one
 * by default, a store handed over by the test, or the SQLite file that OpenDefault() creates in
 * the data directory. The installed store is shared by the whole process, so the fixture puts it
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  ~PlayerPrefsTest() override {
    PlayerPrefs::SetStore(nullptr);  // close any file before its folder goes
    DataDirectory::SetOverride({});
  }
};

TEST_F(PlayerPrefsTest, WithoutAStoreValuesLiveInMemoryQuietly) {
  LogCapture log;
  PlayerPrefs::SetStore(nullptr);
  EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&PlayerPrefs::Store()), nullptr);
  PlayerPrefs::SetInt("SAVE_FISH", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("SAVE_FISH"), 3);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PlayerPrefsTest, CallsGoToTheInstalledStore) {
  auto installed = std::make_unique<MemoryPreferenceStore>();
  // SetStore takes ownership, so this pointer stays valid only while the store remains installed.
  // It lets the test look past PlayerPrefs at the store itself.
  PreferenceStore* raw = installed.get();
  installed->SetString("before", "kept");
  PlayerPrefs::SetStore(std::move(installed));
  ASSERT_EQ(&PlayerPrefs::Store(), raw);
  EXPECT_EQ(PlayerPrefs::GetString("before"), "kept");

  PlayerPrefs::SetInt("coins", 12);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString("name", "Zude");
  EXPECT_EQ(raw->GetInt("coins"), 12);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zude");

  // Each value keeps its type.
  EXPECT_EQ(PlayerPrefs::GetFloat("coins", 1.5f), 1.5f);
  // A read with the wrong type returns the caller's default, or zero without one, and never
  // converts: coins holds 12 but does not read as "12".
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("volume"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);

  PlayerPrefs::DeleteKey("coins");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_TRUE(PlayerPrefs::HasKey("name"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  EXPECT_FALSE(raw->HasKey("before"));
}

TEST_F(PlayerPrefsTest, OpenDefaultKeepsProgressInTheDataDirectory) {
  test::TempDir dir;
  test::ScopedEnv env("HOUSECAT_DATA_DIR", (dir / "data").string());
  PlayerPrefs::OpenDefault();
  EXPECT_NE(dynamic_cast<SqlitePreferenceStore*>(&PlayerPrefs::Store()), nullptr);
  PlayerPrefs::SetInt("SAVE_FISH", 3);
  PlayerPrefs::Save();
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));

  // Replacing the store closes the file and leaves an empty one in memory. The key is missing now,
  // so the 3 read after the next OpenDefault() must have come from disk.
  PlayerPrefs::SetStore(nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("SAVE_FISH"));
  PlayerPrefs::OpenDefault();
  EXPECT_EQ(PlayerPrefs::GetInt("SAVE_FISH"), 3);
  PlayerPrefs::OpenDefault();  // opening again while open keeps everything too
  EXPECT_EQ(PlayerPrefs::GetInt("SAVE_FISH"), 3);
}

}  // namespace
}  // namespace hc
