/*
 * Checks how SpriteLibrary::Load treats a JSON manifest: the project's own goes into the UI
 * system's library, and a table of broken ones goes through a library local to its test. The
 * fixture gives each test a temporary folder holding a copy of circle.png and registers it with
 * DataReader before anything is loaded from it. Write puts a manifest there, Load reads it, and
 * the checks compare the logged errors with what Find still returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "UiTestSupport.h"
#include "engine/data/DataReader.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

class SpriteLibraryTest : public UiTest {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the two tests never work in the same folder.
    dir = fs::temp_directory_path() /
          ("housecat_sprites_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // A run that stopped before TearDown may have left the picture behind; without the overwrite
    // option copy_file would fail on it.
    fs::copy_file(fs::path(HOUSECAT_ASSETS_DIR) / "sprites" / "circle.png", dir / "circle.png",
                  fs::copy_options::overwrite_existing);
    DataReader::AllowFolder(dir);
  }
  void TearDown() override {
    DataReader::DisallowFolder(dir);
    fs::remove_all(dir);
  }

  fs::path Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, flushed and closed at the end of this statement, so the text is
    // on disk before the caller opens the path. An earlier file of that name is replaced.
    std::ofstream(dir / name) << text;
    return dir / name;
  }

  fs::path dir;
};

TEST_F(SpriteLibraryTest, TheProjectsSpritesLoadWithTheirSizes) {
  SpriteLibrary& lib = UiSystem::Get().sprites();
  ASSERT_TRUE(lib.Load(fs::path(HOUSECAT_ASSETS_DIR) / "sprites" / "sprites.json"));
  for (const char* name :
       {"white", "circle", "rounded_rect", "joystick_base", "joystick_ring", "joystick_handle"})
    EXPECT_NE(lib.Find(name), nullptr) << name;
  const Sprite* rounded = lib.Find("rounded_rect");
  ASSERT_NE(rounded, nullptr);
  EXPECT_EQ(rounded->width, 64);
  EXPECT_EQ(rounded->border, Vector4(16));

  // An image takes its sprite's size when asked, and reports it to layouts.
  Canvas* canvas = MakeCanvas();
  Image* knob = MakeImage("Knob", canvas->rectTransform(), {0, 0}, {10, 10});
  knob->sprite = "joystick_handle";
  knob->SetNativeSize();
  // MakeImage pins both anchors to one point, so sizeDelta is the size itself: 10 by 10 has become
  // 64 by 64.
  EXPECT_EQ(RectOf(knob)->sizeDelta(), Vector2(64, 64));
  EXPECT_EQ(LayoutUtility::GetPreferredSize(*RectOf(knob), 1), 64);
}

TEST_F(SpriteLibraryTest, BadManifestsAreReportedAndLeftOut) {
  struct Case {
    const char* what;
    std::string manifest;
    const char* error;  // the start of the error line, after the manifest's name
    // False where the whole file is unusable, where circle's own entry is the bad one, or where
    // the manifest never lists it, as in the last three cases. Otherwise a bad neighbour must not
    // cost the good entry.
    bool circleKept;
    const char* detail = "";  // a fragment further on
  };
  const Case cases[] = {
      {"not JSON", "{ sprites: ", ": not valid JSON", false},
      {"no list", R"({"images": []})", ": sprites: missing", false},
      {"an entry without a file",
       R"({"sprites": [{"name": "x"}, {"name": "circle", "file": "circle.png"}]})",
       ": sprites[0].file: missing", true},
      {"a missing picture",
       R"({"sprites": [{"name": "gone", "file": "gone.png"}, {"name": "circle", "file": "circle.png"}]})",
       ": sprites[0].file: '", true},
      {"a file that is not a PNG",
       R"({"sprites": [{"name": "text", "file": "sprites.json"}, {"name": "circle", "file": "circle.png"}]})",
       ": sprites[0].file: 'sprites.json' is not a PNG", true},
      {"a bad border",
       R"({"sprites": [{"name": "circle", "file": "circle.png", "border": [1, 2, -3, 4]}]})",
       ": sprites[0].border: expected four numbers", false},
      {"a name listed twice",
       R"({"sprites": [{"name": "circle", "file": "circle.png"}, {"name": "circle", "file": "circle.png"}]})",
       ": sprites[1].name: sprite 'circle' is listed twice", true},
      {"a device",
       R"({"sprites": [{"name": "zero", "file": "/dev/zero"}, {"name": "circle", "file": "circle.png"}]})",
       ": sprites[0].file: '/dev/zero' must name a file in the manifest's folder", true},
      {"an absolute path", R"({"sprites": [{"name": "abs", "file": "/etc/hostname"}]})",
       ": sprites[0].file: '/etc/hostname' must name a file in the manifest's folder", false},
      {"a way out", R"({"sprites": [{"name": "up", "file": "../../circle.png"}]})",
       ": sprites[0].file: '../../circle.png' must name a file in the manifest's folder", false},
      {"a folder", R"({"sprites": [{"name": "here", "file": "."}]})", ": sprites[0].file: '", false,
       "a folder, not a file"},
  };
  // One library serves all the cases, so a failed load must also drop what the previous case left:
  // circle is kept after the missing list's successor but must be gone after the bad border.
  SpriteLibrary lib;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The manifest has the same path in each case, so an error left from an earlier one could
    // satisfy the checks below.
    log.Clear();
    fs::path manifest = Write("sprites.json", c.manifest);
    EXPECT_FALSE(lib.Load(manifest));
    EXPECT_TRUE(log.Contains(LogLevel::Error, manifest.string() + c.error))
        << (log.entries().empty() ? "" : log.entries().front().message);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.detail));
    EXPECT_EQ(lib.Find("circle") != nullptr, c.circleKept);
  }
}

}  // namespace
}  // namespace hc::test
