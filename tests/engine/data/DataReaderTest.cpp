// The reader's file read: only regular files of a sane size inside the allowed folders, every
// refusal one error line naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "AllowedDataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
#include "engine/platform/AssetDirectory.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// Builds two separate folders for each test and allows only one, so a refusal can be traced either
// to where a path ends up or to what it names.
class DataReaderFiles : public ::testing::Test {
 protected:
  DataReaderFiles() {
    fs::create_directories(allowed.path() / "tables");
    WriteFile(allowed / "good.json", R"({"a": 1})");
    WriteFile(allowed / "empty.json", "");
    WriteFile(outside / "secret.json", R"({"secret": true})");
    // The link itself lies in the allowed folder while its target does not, so checking the path's
    // text alone would let it through.
    fs::create_symlink(outside / "secret.json", allowed / "link.json");
    fs::create_symlink("/dev/zero", allowed / "zero.json");
    WriteFile(allowed / "huge.json", "");
    // One byte past the text limit, the smallest size that must be refused as a table.
    fs::resize_file(allowed / "huge.json", DataReader::MaxBytes(DataKind::Text) + 1);  // sparse
  }

  TempDir allowed, outside;
  // Must stay declared after the folders: members are initialised in declaration order, and this
  // one reads the path of the first.
  AllowedDataFolder allow{allowed.path()};
};

TEST_F(DataReaderFiles, ReadsARegularFileInAnAllowedFolder) {
  DataReader r("good.json");
  EXPECT_EQ(r.ReadFile(allowed / "good.json"), R"({"a": 1})");
  // An empty file yields an empty string, which differs from the nullopt of a refusal.
  EXPECT_EQ(r.ReadFile(allowed / "empty.json"), "");
  // A path that wanders and comes back is still inside.
  EXPECT_EQ(r.ReadFile(allowed / "tables" / ".." / "good.json"), R"({"a": 1})");
  EXPECT_TRUE(r.ok());
  // The same file is refused once its folder is no longer allowed.
  DataReader::DisallowFolder(allowed.path());
  LogCapture log;
  EXPECT_EQ(r.ReadFile(allowed / "good.json"), std::nullopt);
  // Puts back the permission the fixture set up, since the list of folders is reached through
  // static calls and not through this reader.
  DataReader::AllowFolder(allowed.path());
  EXPECT_EQ(r.errors(), 1);
}

TEST_F(DataReaderFiles, RefusesEveryPathThatIsNotASafeFileWithOneLine) {
  // Begins inside the allowed folder and climbs out: with folders /tmp/a and /tmp/b it reads
  // /tmp/a/../b/secret.json. This needs both folders to share a parent.
  const std::string escape =
      (allowed.path() / ".." / outside.path().filename() / "secret.json").string();
  struct Case {
    const char* what;
    std::string path;
    DataKind kind;
    const char* fault;
  };
  const Case cases[] = {
      {"empty", "", DataKind::Text, "no file named"},
      {"missing", (allowed / "absent.json").string(), DataKind::Text, "no such file"},
      {"a folder", (allowed / "tables").string(), DataKind::Text, "a folder, not a file"},
      {"a device", "/dev/zero", DataKind::Sound, "not a regular file"},
      {"a link to a device", (allowed / "zero.json").string(), DataKind::Text,
       "not a regular file"},
      {"outside", (outside / "secret.json").string(), DataKind::Text, "outside the asset folder"},
      {"out through ..", escape, DataKind::Text, "outside the asset folder"},
      {"out through a link", (allowed / "link.json").string(), DataKind::Text,
       "outside the asset folder"},
      {"too large", (allowed / "huge.json").string(), DataKind::Text, "bytes, more than the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    DataReader r("tables.json");
    EXPECT_EQ(r.ReadFile(c.path, c.kind, "entries[2].file"), std::nullopt);
    ASSERT_EQ(log.entries().size(), 1u);
    const std::string& line = log.entries().front().message;
    EXPECT_EQ(log.entries().front().level, LogLevel::Error);
    // Searching backwards from position 0 can match only at the start, so the line must open with
    // the reader's source and then the field passed to ReadFile.
    EXPECT_EQ(line.rfind("tables.json: entries[2].file: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    // An empty path leaves nothing to quote in the message.
    if (!c.path.empty()) {
      EXPECT_NE(line.find("'" + c.path + "'"), std::string::npos) << line;
    }
    EXPECT_EQ(r.problems(), std::vector<std::string>{line});
  }
}

TEST_F(DataReaderFiles, AnImageMayBeLargerThanATable) {
  DataReader r("sprites.json");
  // The same file is refused as text in the table of cases above, so the limit must depend on the
  // kind passed in.
  EXPECT_EQ(r.ReadFile(allowed / "huge.json", DataKind::Image)->size(),
            DataReader::MaxBytes(DataKind::Text) + 1);
}

TEST(DataReaderNames, FilesInTheAssetFolderAreNamedFromIt) {
  const fs::path assets = AssetDirectory::Get();
  EXPECT_EQ(DataReader::DisplayName(assets / "physics" / "layers.json"),
            "assets/physics/layers.json");
  // The step into anim and back out is resolved before naming, leaving only fonts/fonts.json below
  // assets.
  EXPECT_EQ(DataReader::ForFile(assets / "anim" / ".." / "fonts" / "fonts.json").source(),
            "assets/fonts/fonts.json");
  EXPECT_EQ(DataReader::DisplayName("/tmp/elsewhere.json"), "/tmp/elsewhere.json");
}

}  // namespace
}  // namespace hc::test
