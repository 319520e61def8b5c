#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

class SpriteLibraryTest : public UiTest {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("housecat_sprites_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    fs::copy_file(fs::path(HOUSECAT_ASSETS_DIR) / "sprites" / "circle.png", dir / "circle.png",
                  fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const std::string& text) {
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
  EXPECT_EQ(RectOf(knob)->sizeDelta(), Vector2(64, 64));
  EXPECT_EQ(LayoutUtility::GetPreferredSize(*RectOf(knob), 1), 64);
}

TEST_F(SpriteLibraryTest, BadManifestsAreReportedAndLeftOut) {
  struct Case {
    const char* what;
    std::string manifest;
    const char* error;  // a fragment of the error line
    bool circleKept;
  };
  const Case cases[] = {
      {"not JSON", "{ sprites: ", "is not a JSON object", false},
      {"no list", R"({"images": []})", "\"sprites\" array", false},
      {"an entry without a file",
       R"({"sprites": [{"name": "x"}, {"name": "circle", "file": "circle.png"}]})",
       "entry 0: sprite 'x' needs a \"file\"", true},
      {"a missing picture",
       R"({"sprites": [{"name": "gone", "file": "gone.png"}, {"name": "circle", "file": "circle.png"}]})",
       "gone.png' is missing or not a PNG", true},
      {"a file that is not a PNG",
       R"({"sprites": [{"name": "text", "file": "sprites.json"}, {"name": "circle", "file": "circle.png"}]})",
       "is missing or not a PNG", true},
      {"a bad border",
       R"({"sprites": [{"name": "circle", "file": "circle.png", "border": [1, 2, -3, 4]}]})",
       "\"border\" must be four numbers", false},
      {"a name listed twice",
       R"({"sprites": [{"name": "circle", "file": "circle.png"}, {"name": "circle", "file": "circle.png"}]})",
       "listed twice", true},
  };
  SpriteLibrary lib;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    fs::path manifest = Write("sprites.json", c.manifest);
    EXPECT_FALSE(lib.Load(manifest));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_TRUE(log.Contains(LogLevel::Error, manifest.string()));
    EXPECT_EQ(lib.Find("circle") != nullptr, c.circleKept);
  }
  log.Clear();
  EXPECT_FALSE(lib.Load(dir / "absent.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
  EXPECT_TRUE(lib.sprites().empty());
}

}  // namespace
}  // namespace hc::test
