// Recorded clips: a frame sheet cut into frames, first at the top, and the faults of a clip file.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "AllowedDataFolder.h"
#include "EngineFixture.h"
#include "engine/render/VideoClipFile.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own with a small sheet in it, to which the tests add their clip
// files.
class VideoClipFileTest : public EngineTest {
 protected:
  VideoClipFileTest() {
    fs::create_directories(dir);
    // Three frames of 2 × 1 pixels, one under another: red, green, blue rows from the top.
    const uint8_t px[] = {255, 0,   0, 255, 255, 0, 0,   255, 0, 255, 0,   255,
                          0,   255, 0, 255, 0,   0, 255, 255, 0, 0,   255, 255};
    // The last argument is the length of a row in bytes: 2 pixels · 4 channels = 8.
    EXPECT_TRUE(stbi_write_png((dir / "rgb.png").string().c_str(), 2, 3, 4, px, 8));
  }
  ~VideoClipFileTest() override { fs::remove_all(dir); }
  // The stream is a temporary, so the file is written out and closed before the path is returned.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }

  // The process id keeps test programs that run at the same time out of each other's folders.
  fs::path dir = fs::path(testing::TempDir()) / ("clips-" + std::to_string(getpid()));
  AllowedDataFolder allowed{fs::path(testing::TempDir())};
};

TEST_F(VideoClipFileTest, TheSheetIsCutIntoFramesFromTheTopAndPlayedAtItsRate) {
  // A sheet 3 pixels high with 3 frames gives frames 1 pixel high, and 3 frames at 6 per second
  // last 0.5 s. The name comes from the file's stem.
  auto clip = LoadVideoClip(Write("rgb.json", R"({"sheet": "rgb.png", "frameCount": 3,
                                                  "frameRate": 6})"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "rgb");
  EXPECT_EQ(clip->width(), 2);
  EXPECT_EQ(clip->height(), 1);
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
  VideoFrame frame;
  // Frame i has only channel i lit. Cutting from the bottom would make frame 0 blue.
  for (int i = 0; i < 3; ++i) {
    clip->Render(i, frame);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(frame.rgba[channel], channel == i ? 255 : 0) << "frame " << i;
  }
}

TEST_F(VideoClipFileTest, AFaultyClipFileIsReportedAndGivesNoClip) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // Three rows can't be shared out between two frames, hence the first fault.
  const Case cases[] = {
      {R"({"sheet": "rgb.png", "frameCount": 2})", "do not split into 2 frames"},
      {R"({"sheet": "none.png", "frameCount": 3})", "'none.png' cannot be read"},
      {R"({"sheet": "rgb.png", "frameCount": 0})", "frameCount: must be at least 1"},
      {R"({"sheet": "rgb.png", "frameCount": 3, "frameRate": 500})", "frameRate: must lie"},
      {R"({"sheet": "rgb.png")", "not valid JSON"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The log isn't cleared between cases, so each fault text has to differ from the earlier ones
    // to prove anything.
    EXPECT_EQ(LoadVideoClip(Write("bad" + std::to_string(n++) + ".json", c.text)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
  }
}

}  // namespace
}  // namespace hc::test
