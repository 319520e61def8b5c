#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "ChildProcess.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

constexpr double kTimeout = 120;

// A picture read back from a PNG the game wrote, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool Load(const fs::path& file) {
    int n = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &n, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
  }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  // Pixels in a box (x, y from the top-left, in fractions of the picture) that pass `test`.
  template <typename F>
  int Count(float x0, float y0, float x1, float y1, F test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const uint8_t* p = At(x, y);
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
};

// Runs the game in a scratch folder; windowed runs get a private display and record their sound.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // a shape's test: "Name/16x9"
    dir =
        fs::path(testing::TempDir()) / ("housecat-shell-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  ProcessResult Run(std::vector<std::string> args, const VirtualDisplay* display = nullptr) {
    std::vector<std::string> argv = {HOUSECAT_EXE, "--data-dir", (dir / "data").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = {"SDL_AUDIODRIVER=disk",
                                    "SDL_DISKAUDIOFILE=" + (dir / "sound.raw").string(),
                                    "LANGUAGE=en", "LC_ALL=C.UTF-8"};
    env.push_back(display ? "DISPLAY=" + display->name() : "DISPLAY=");
    if (display) {
      // Under the sanitizers: the OpenGL driver and SDL's D-Bus connection leave allocations that
      // LeakSanitizer reports from modules already unloaded at exit, out of our reach. Windowed
      // runs keep every other check; the headless run keeps the leak check for the shell itself.
      const char* asan = std::getenv("ASAN_OPTIONS");
      env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
    }
    return RunProcess(argv, env, kTimeout);
  }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }

  fs::path dir;
};

TEST_F(ShellTest, BadCommandLinesExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--window", "huge"}, "--window needs"},
      {{"--lang", "xx-nowhere"}, "names no language"},
      {{"--lang", "fr", "--headless", "--frames", "1"}, "does not speak 'fr'"},
      {{"--scene", "Attic", "--headless", "--frames", "1"}, "no scene 'Attic'"},
      {{"--quality", "ultra", "--headless", "--frames", "1"}, "'ultra' is none of low"},
      {{"--input-script", "/nonexistent.txt", "--headless", "--frames", "1"}, "/nonexistent.txt"},
      {{"--remote-config", "/nonexistent.json", "--headless", "--frames", "1"},
       "--remote-config: there is no file '/nonexistent.json'"},
      {{"--time", "dusk", "--headless", "--frames", "1"}, "'dusk' is no time of day"},
      // The viewpoints and the lighting are the scene's own: the Game scene lists its names, the
      // sandbox has none of either.
      {{"--scene", "Game", "--view", "Attic", "--headless", "--frames", "1"},
       "no viewpoint 'Attic' (viewpoints: 'Living Room', 'Kitchen', 'Stairs', 'First Floor')"},
      {{"--scene", "Sandbox", "--view", "Kitchen", "--headless", "--frames", "1"},
       "no viewpoint 'Kitchen' (it has none)"},
      {{"--scene", "Sandbox", "--time", "night", "--headless", "--frames", "1"},
       "has no lighting for 'night'"},
  };
  for (const Case& c : cases) {
    ProcessResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.fragment << "\n" << r.err;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
  }
  ProcessResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--input-script"), std::string::npos);
  EXPECT_NE(help.out.find("--ads MODE"), std::string::npos);
  EXPECT_NE(help.out.find("--remote-config FILE"), std::string::npos);
}

// A soak of the ad layer: the ad sandbox plays its own ad buttons for two minutes of game time
// against flaky networks, with a remote configuration that makes the timer and the app-open
// placement busy.
TEST_F(ShellTest, AFlakyAdSoakLeavesNoStuckGameAndWellFormedRecords) {
  const fs::path config = Write("remote.json", R"({"Time_Show_Ads": 5, "activeOpenads": 3,
      "showBanner": true, "activeNative": true, "activeCollapseBanner": true})");
  ProcessResult r = Run({"--headless", "--frames", "7200", "--ads", "flaky", "--scene",
                         "AdsSandbox", "--remote-config", config.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Remote data loaded and ready"), std::string::npos);
  // At quit the panel reports how long the game stood at time scale 0 in one go: a native ad's
  // few seconds at most, never the rest of the run.
  const size_t soak = r.err.find("Ads soak: ");
  ASSERT_NE(soak, std::string::npos) << r.err;
  const size_t freeze = r.err.find("longest freeze ", soak);
  ASSERT_NE(freeze, std::string::npos);
  const double longest = std::stod(r.err.substr(freeze + 15));
  EXPECT_LT(longest, 10.0) << r.err.substr(soak, 200);
  EXPECT_EQ(r.err.find("actions, 0 interstitials"), std::string::npos) << r.err.substr(soak, 200);
  for (const char* file : {"analytics.jsonl", "attribution.jsonl"}) {
    std::ifstream in(dir / "data" / file);
    ASSERT_TRUE(in) << file;
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(parsed.is_object()) << file << ": " << line;
      EXPECT_TRUE(parsed.contains(std::string(file) == "analytics.jsonl" ? "event" : "revenue"));
    }
    EXPECT_GT(lines, 10) << file;
  }
}

TEST_F(ShellTest, AHeadlessRunPlaysItsFramesWithoutAWindowAndExitsZero) {
  Write("walk.txt", "0.1 key down A\n0.6 key up A\n");
  ProcessResult r = Run({"--scene", "Sandbox", "--headless", "--frames", "60", "--input-script",
                         (dir / "walk.txt").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("ran 60 frames"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "sound.raw")) << "no sound device without a window";
  EXPECT_NE(r.err.find("the player stands at (-"), std::string::npos) << "walked left: " << r.err;
}

// Two copies on one data folder used to each keep their own values, the last writer winning.
TEST_F(ShellTest, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesItAlone) {
  fs::create_directories(dir / "data");
  {
    auto first = DataDirectoryLock::Acquire(dir / "data");  // this test process is the first copy
    ASSERT_EQ(first.status, DataDirectoryLock::Status::Held);
    ProcessResult second = Run({"--headless", "--frames", "1"});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("already running with the data in"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("process " + std::to_string(getpid())), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << "the save was not touched";
  }
  EXPECT_EQ(Run({"--headless", "--frames", "1"}).status, 0) << "the folder is free again";
}

// With no lock to be had (here a link in the lock file's place, which is never followed) this copy
// cannot tell whether another one is saving: it plays, says so once, and leaves the save alone.
TEST_F(ShellTest, ACopyThatCannotLockTheDataFolderPlaysWithoutSaving) {
  fs::create_directories(dir / "data");
  Write("notes.txt", "the player's notes\n");
  fs::create_symlink(dir / "notes.txt", dir / "data" / "housecat.lock");
  ProcessResult r = Run({"--headless", "--frames", "30"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::regex line("could not lock the data folder .*this copy plays without saving");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(r.err.begin(), r.err.end(), line), std::sregex_iterator()),
      1)
      << r.err;
  EXPECT_EQ(r.err.find("[error] preference store"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << "the save was not touched";
  std::ifstream notes(dir / "notes.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "the player's notes\n");
}

TEST_F(ShellTest, TheSandboxIsDrawnPlayedByAScriptAndHeard) {
  VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << display.error();

  ProcessResult still =
      Run({"--scene", "Sandbox", "--screenshot", (dir / "still.png").string(), "--at", "1.5"},
          &display);
  ASSERT_EQ(still.status, 0) << still.err;
  Picture shot;
  ASSERT_TRUE(shot.Load(dir / "still.png"));
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);

  auto any = [](int, int, int) { return true; };
  const int all = shot.Count(0, 0, 1, 1, any);
  // Not blank: the sky colour alone would fill it.
  int sky = shot.Count(0, 0, 1, 1, [&](int r, int g, int b) {
    const uint8_t* s = shot.At(640, 120);
    return std::abs(r - s[0]) + std::abs(g - s[1]) + std::abs(b - s[2]) < 20;
  });
  EXPECT_LT(sky, all / 2);
  // The floor's warm checker fills the lower band, a red box stands ahead in the middle, the
  // HUD line writes light text on its dark band at the top.
  int floor = shot.Count(0.3f, 0.9f, 0.7f, 1.f,
                         [](int r, int g, int b) { return r > g && g > b && r > 120; });
  EXPECT_GT(floor, shot.Count(0.3f, 0.9f, 0.7f, 1.f, any) * 3 / 4);
  int red = shot.Count(0.4f, 0.7f, 0.6f, 1.f,
                       [](int r, int g, int b) { return r > 140 && g < 90 && b < 80; });
  EXPECT_GT(red, 2000);
  int ink = shot.Count(0.25f, 0.02f, 0.75f, 0.1f,
                       [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  EXPECT_GT(ink, 300);
  int band = shot.Count(0.25f, 0.02f, 0.75f, 0.1f,
                        [](int r, int g, int b) { return r < 70 && g < 70 && b < 80; });
  EXPECT_GT(band, 5000);

  // Sound came out: the disk driver recorded something other than silence. The whole recording
  // is read: the device runs in real time from before the scene loads, and a slow start (a
  // sanitizer build decoding the music) can leave its first second silent.
  std::ifstream sound(dir / "sound.raw", std::ios::binary);
  std::vector<float> samples(48000 * 2 * 60);  // at most a minute of stereo
  sound.read(reinterpret_cast<char*>(samples.data()),
             static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<size_t>(sound.gcount()) / sizeof(float));
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  EXPECT_GT(samples.size(), 1000u);
  EXPECT_GT(loudest, 0.01f);

  // A script taps the red box (picking it up), taps again (throwing it) and strafes left.
  Write("play.txt",
        "0.3 click 52% 14%\n"
        "0.6 click 60% 50%\n"
        "0.8 key down A\n"
        "1.3 key up A\n");
  ProcessResult played = Run({"--scene", "Sandbox", "--screenshot", (dir / "played.png").string(),
                              "--at", "1.5", "--input-script", (dir / "play.txt").string()},
                             &display);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.err.find("picked up 'Box 1'"), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("threw 'Box 1'"), std::string::npos) << played.err;
  std::smatch m;
  std::regex at(R"(the player stands at \(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))");
  ASSERT_TRUE(std::regex_search(played.err, m, at)) << played.err;
  EXPECT_LT(std::stof(m[1]), -1.f) << "moved left";
  EXPECT_NEAR(std::stof(m[3]), -3.f, 0.2f) << "and not forward";
  Picture moved;
  ASSERT_TRUE(moved.Load(dir / "played.png"));
  long diff = 0;
  for (size_t i = 0; i < moved.rgba.size(); ++i) diff += std::abs(moved.rgba[i] - shot.rgba[i]);
  EXPECT_GT(diff / static_cast<long>(moved.rgba.size()), 5) << "the view moved with the capsule";
}

TEST_F(ShellTest, TheHudSpeaksTheLanguageAskedFor) {
  VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << display.error();
  ProcessResult r = Run({"--scene", "Sandbox", "--lang", "ja", "--screenshot",
                         (dir / "ja.png").string(), "--at", "0.5", "--window", "960x540"},
                        &display);
  ASSERT_EQ(r.status, 0) << r.err;
  Picture shot;
  ASSERT_TRUE(shot.Load(dir / "ja.png"));
  EXPECT_EQ(shot.width, 960);
  int ink = shot.Count(0.25f, 0.02f, 0.75f, 0.1f,
                       [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  EXPECT_GT(ink, 200) << "the Japanese line is drawn";
}

// Start-up opens the home screen behind its 8 s loading bar; a script picks chapter 2, goes back to
// chapter 1 and presses Play, and the house follows after the 3 s bar.
TEST_F(ShellTest, StartUpOpensHomeAndPlayLeadsIntoTheHouse) {
  VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << display.error();
  // A small window: the 8 s bar is drawn frame by frame on software GL. No ad fills, so no
  // app-open ad follows the first bar.
  ProcessResult home = Run({"--window", "640x360", "--ads", "none", "--screenshot",
                            (dir / "home.png").string(), "--at", "8.5"},
                           &display);
  ASSERT_EQ(home.status, 0) << home.err;
  EXPECT_NE(home.out.find("scene 'Home'"), std::string::npos) << home.out;
  EXPECT_NE(home.err.find("First frame drawn"), std::string::npos);
  Picture shot;
  ASSERT_TRUE(shot.Load(dir / "home.png"));
  // The backdrop's slate blue round the picker, the red Play button below the chapter picture.
  auto slate = [](int r, int g, int b) {
    return std::abs(r - 0x2b) + std::abs(g - 0x3a) + std::abs(b - 0x55) < 12;
  };
  EXPECT_GT(shot.Count(0, 0.2f, 0.15f, 0.8f, slate),
            shot.Count(0, 0.2f, 0.15f, 0.8f, [](int, int, int) { return true; }) * 9 / 10);
  EXPECT_GT(shot.Count(0.42f, 0.74f, 0.58f, 0.84f,
                       [](int r, int g, int b) { return r > 200 && g < 110 && b < 140; }),
            shot.Count(0.42f, 0.74f, 0.58f, 0.84f, [](int, int, int) { return true; }) / 2);

  Write("play.txt",
        "9.0 click 74.5% 45.4%\n"  // next: chapter 2
        "9.4 click 25.5% 45.4%\n"  // back: chapter 1
        "9.8 click 50% 21.3%\n");  // Play
  ProcessResult played =
      Run({"--window", "640x360", "--ads", "none", "--screenshot", (dir / "game.png").string(),
           "--at", "13.2", "--input-script", (dir / "play.txt").string()},
          &display);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("scene 'Game'"), std::string::npos) << played.out;
  Picture game;
  ASSERT_TRUE(game.Load(dir / "game.png"));
  EXPECT_LT(game.Count(0, 0.2f, 0.15f, 0.8f, slate),
            game.Count(0, 0.2f, 0.15f, 0.8f, [](int, int, int) { return true; }) / 4)
      << "the house, not the home screen";
}

// The play HUD in a real window at each screen shape, from a narrow window to the widest phones:
// the joystick, the cat's buttons, the quest tab and its lines, the counters, the XP bar, pause and
// hint stay on screen and apart, and the joystick's touch area takes no button's touches. A
// returning save at main quest 5 ("make Doduze angry") makes the quest tab as tall as it gets:
// the card, the anger meter and three side-quest lines. The buttons the cat offers only while
// aiming (Grab, Interact) and the tips are measured where they would appear.
struct ScreenShape {
  const char* name;
  int width, height;
};

void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class HudShapeTest : public ShellTest, public testing::WithParamInterface<ScreenShape> {};

TEST_P(HudShapeTest, ThePlayHudsWidgetsStayOnScreenAndApart) {
  const ScreenShape shape = GetParam();
  VirtualDisplay display(2560, 1080);
  ASSERT_TRUE(display.ready()) << display.error();
  fs::create_directories(dir / "data");
  SqlitePreferenceStore::Open(dir / "data" / "prefs.sqlite")->SetInt("Current.Main.Quest", 5);
  const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  ProcessResult r = Run({"--scene", "Game", "--seed", "1", "--ads", "none", "--quality", "low",
                         "--window", size, "--screenshot", (dir / "hud.png").string(), "--ui-rects",
                         (dir / "ui.json").string(), "--at", "1.5"},
                        &display);
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir / "ui.json");
  const nlohmann::json ui = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(ui.is_discarded());
  ASSERT_EQ(ui["screen"], nlohmann::json({shape.width, shape.height})) << "the window's own size";

  struct Widget {
    const char* path;
    bool alwaysShown;  // else shown on demand, measured where it would appear
    bool button;
  };
  const Widget widgets[] = {
      {"Movement/Background", true, false},  // the joystick as drawn
      {"JumpButton", true, true},
      {"AttackButton", true, true},  // "Paw"
      {"GrabButton", false, true},
      {"InteractButton", false, true},
      {"QuestTab/MainQuest", true, false},
      {"QuestTab/AngerMeter", true, false},
      {"QuestTab/SideQuestHeader", true, false},
      {"QuestTab/SideQuests/SideQuest 0", true, false},
      {"QuestTab/SideQuests/SideQuest 1", true, false},
      {"QuestTab/SideQuests/SideQuest 2", true, false},
      {"LevelBadge", true, false},
      {"XPBar", true, false},
      {"KeyCounter", true, false},
      {"FishCounter", true, false},
      {"PauseButton", true, true},
      {"HintButton", true, true},
      {"TapAnywhere", false, false},
      {"PlaceTrapTips", false, false},
  };
  auto rectOf = [&](const std::string& path, bool* shown) {
    for (const auto& w : ui["widgets"])
      if (w["path"] == "HUD/Gameplay/" + path) {
        if (shown) *shown = w["shown"].get<bool>();
        const auto& v = w["rect"];
        return std::array<float, 4>{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                    v[3].get<float>()};
      }
    ADD_FAILURE() << path << " is not in the HUD";
    return std::array<float, 4>{};
  };
  auto apart = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] || b[1] + b[3] <= a[1];
  };
  std::vector<std::array<float, 4>> rects;
  for (const Widget& w : widgets) {
    bool shown = false;
    const auto rect = rectOf(w.path, &shown);
    if (w.alwaysShown) {
      EXPECT_TRUE(shown) << w.path;
    }
    EXPECT_GE(rect[0], 0.f) << w.path;
    EXPECT_GE(rect[1], 0.f) << w.path;
    EXPECT_LE(rect[0] + rect[2], static_cast<float>(shape.width) + 0.5f) << w.path;
    EXPECT_LE(rect[1] + rect[3], static_cast<float>(shape.height) + 0.5f) << w.path;
    rects.push_back(rect);
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_TRUE(apart(rects[i], rects[j])) << widgets[i].path << " covers " << widgets[j].path;
  const auto touchArea = rectOf("Movement", nullptr);
  for (size_t i = 0; i < rects.size(); ++i)
    if (widgets[i].button) {
      EXPECT_TRUE(apart(touchArea, rects[i])) << "the joystick's area takes " << widgets[i].path;
    }
  EXPECT_TRUE(apart(touchArea, rectOf("QuestTab/SideQuestHeader/Toggle", nullptr)));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HudShapeTest,
    testing::Values(ScreenShape{"16x9", 1280, 720}, ScreenShape{"18x9", 1440, 720},
                    ScreenShape{"19_5x9", 1560, 720}, ScreenShape{"20x9", 2400, 1080},
                    ScreenShape{"21x9", 1680, 720}, ScreenShape{"2560x1080", 2560, 1080},
                    ScreenShape{"4x3", 960, 720}, ScreenShape{"NarrowWindow3x4", 540, 720}),
    [](const testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test
