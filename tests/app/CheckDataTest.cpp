// `housecat --check-data` over a copy of the game's data: the shipped files pass, and a tree with
// one bad file fails naming that file, whatever its kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the assets, so a test can damage files without touching the
// source tree.
class CheckDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    tree = fs::path(testing::TempDir()) /
           ("housecat-check-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover tree has to go first: without an overwrite option, the copy reports an error on
    // files that already exist.
    fs::remove_all(tree);
    fs::copy(HOUSECAT_ASSETS_DIR, tree, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(tree); }

  ProcessResult Check() {
    // Runs the real executable on the copy, with its own DISPLAY entry in place of the inherited
    // one and a limit of 120 seconds.
    return RunProcess({HOUSECAT_EXE, "--check-data", "--assets", tree.string()}, {"DISPLAY="}, 120);
  }

  fs::path tree;
};

TEST_F(CheckDataTest, TheShippedDataHasNoProblem) {
  ProcessResult r = Check();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("without a problem"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

TEST_F(CheckDataTest, OneBadFileOfAnyKindFailsTheCheckNamingIt) {
  struct Case {
    const char* file;  // under the tree
    const char* text;  // its new content
    const char* fault;
    // Files that name what the bad one lost (the home screen's sprites, the sound manager's
    // clips, the cut scenes' parameters of Doduze's controller) fail too; a file that only reads
    // the bad one, or holds a template that does, does not.
    std::vector<const char*> dependents = {};
  };
  const Case cases[] = {
      {"physics/layers.json", R"({"layers": ["Default", 7], "tags": []})",
       "layers[1]: expected a text"},
      {"sprites/sprites.json",
       R"({"sprites": [{"name": "z", "file": "/dev/zero"}]})",
       "sprites[0].file: '/dev/zero' must name a file",
       {"scenes/Home.json",
        "scenes/Game.json",
        "prefabs/ui/prism.json",
        "prefabs/ui/hud.json",
        "prefabs/ui/fly_money.json",
        "prefabs/ui/ads_notice.json",
        "prefabs/ui/popup_shop.json",
        "prefabs/ui/shop_item.json",
        "prefabs/ui/popup_special.json",
        "prefabs/ui/popup_pause.json",
        "prefabs/ui/popup_rate.json",
        "prefabs/ui/popup_setting.json",
        "prefabs/ui/popup_reward.json",
        "prefabs/managers/cut_scene.json",
        "prefabs/ui/minigame_start.json",
        "prefabs/ui/minigame_timer.json",
        "prefabs/ui/minigame_complete.json",
        "prefabs/minigames/attack_parrot.json",
        "prefabs/ui/popup_new_mode.json",
        "prefabs/ui/popup_night_over.json"}},
      {"strings/Game/en.json", R"({"entries": {"Reward": 5}})", "entries.Reward: expected a text"},
      {"strings/locales.json", R"({"locales": "en"})", "locales: expected a list"},
      {"fonts/fonts.json",
       R"({"fonts": [{"name": "UI", "family": "Comic"}]})",
       "fonts[0].family: unknown font family 'Comic'",
       {"scenes/Home.json", "scenes/Game.json", "prefabs/ui/prism.json", "prefabs/ui/hud.json",
        "prefabs/ui/ads_notice.json", "prefabs/ui/popup_shop.json", "prefabs/ui/shop_item.json",
        "prefabs/ui/popup_special.json", "prefabs/ui/popup_pause.json",
        "prefabs/ui/popup_rate.json", "prefabs/ui/popup_setting.json",
        "prefabs/ui/popup_reward.json", "prefabs/ui/minigame_start.json",
        "prefabs/ui/minigame_timer.json", "prefabs/ui/minigame_complete.json",
        "prefabs/minigames/attack_parrot.json", "prefabs/ui/popup_new_mode.json",
        "prefabs/ui/popup_night_over.json"}},
      {"sounds/SFX_TapButton.wav",
       "RIFF",
       "it will not play",
       {"prefabs/managers/sound_manager.json"}},
      {"anim/doduze.json", "{\"parameters\": [", "not valid JSON", {"scenes/Game.json"}},
      {"items/items.json", R"({"items": [{"itemID": "one"}]})",
       "items[0].itemID: expected a whole number"},
      // Read by the shop's template, the HUD and both scenes: still told once, in its own file.
      {"items/cat_beds.json",
       R"({"items": [{"itemID": 0, "price": "x", "eventItem": false, "sprite": "bed_0"}]})",
       "items[0].price: expected a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    fs::create_directories((tree / c.file).parent_path());
    std::ofstream(tree / c.file, std::ios::trunc) << c.text;
    ProcessResult r = Check();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string name = std::string("assets/") + c.file;
    EXPECT_NE(r.out.find(std::to_string(1 + c.dependents.size()) + " of "), std::string::npos)
        << r.out;
    for (const char* dependent : c.dependents)
      EXPECT_NE(r.out.find(std::string("  assets/") + dependent + "\n"), std::string::npos)
          << r.out;
    EXPECT_NE(r.out.find("  " + name + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("[error] " + name + ": "), std::string::npos) << r.err;
    const size_t fault = r.err.find(c.fault);
    EXPECT_NE(fault, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(c.fault, fault + 1), std::string::npos) << "told once: " << r.err;
  }
}

// Faults only the data check sees before play: a value outside its field's limit in a template,
// a cut-scene track bound to an object the scene that plays it does not hold, and a clip event
// that no receiver on the animator's object answers.
TEST_F(CheckDataTest, ALimitOrABindingBrokenInAFileFailsTheCheck) {
  struct Case {
    const char* file;  // under the tree
    const char* from;  // a text of the shipped file, replaced by `to`
    const char* to;
    const char* bad;  // the file the error line names
    const char* fault;
  };
  const Case cases[] = {
      {"prefabs/props/vase.json", "\"pieceCount\": 10", "\"pieceCount\": 500",
       "prefabs/props/vase.json", "/Vase/Pieces: BreakPieces.pieceCount: 500 is outside 6..12"},
      {"anim/timelines/cut_scene_3.json", "\"binding\": \"/Doduze/Model\"",
       "\"binding\": \"/Nobody\"", "scenes/Game.json",
       "/Cut Scenes/Cut Scene 3: PlayableDirector.playableAsset "
       "(assets/anim/timelines/cut_scene_3.json, track 'Doduze "
       "animator'): no object at '/Nobody'"},
      {"anim/doduze.json", "\"function\": \"DealDmg\"", "\"function\": \"Nobody\"",
       "prefabs/characters/doduze.json",
       "/Doduze/Model: Animator.controller: clip 'doduze_attack' (assets/anim/doduze.json) calls "
       "'Nobody', which nothing on this object answers"},
      {"prefabs/ui/popup_special.json", "\"videos/beehive_night\"", "\"videos/bees\"",
       "prefabs/ui/popup_special.json",
       "/PopupSpecial: PopupSpecial.listClipTrom[1]: unknown video clip 'videos/bees'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    std::string text;
    {
      std::ifstream in(tree / c.file);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    std::ofstream(tree / c.file, std::ios::trunc) << text;
    ProcessResult r = Check();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string name = std::string("assets/") + c.bad;
    EXPECT_NE(r.out.find("  " + name + "\n"), std::string::npos) << r.out;
    // Scene and template lines name the file under the asset folder's own name.
    EXPECT_NE(r.err.find(std::string("/") + c.bad + ": " + c.fault), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace hc::test
