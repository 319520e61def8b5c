// The animation data shipped in assets/anim/ loads without a complaint and offers the parameters
// the game's components set by name.
#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "engine/anim/AnimationClipFile.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;
// Runs the shipped files through the engine's own loaders, finding them by walking the folder, so
// a new file is covered without being listed. The first test picks the loader by the folder a file
// sits in and wants an empty log after each one. The others open controllers and look at the
// result: the curves behind each state, the paths Doduze's clips target, and parameters by name
// and type. The body parts and parameters are written out by hand here and have to follow when the
// data changes.
const fs::path kDir = fs::path(HOUSECAT_ASSETS_DIR) / "anim";

using AnimAssetsTest = EngineTest;

// Controllers sit in assets/anim/, their clips in assets/anim/clips/, cut-scene timelines in
// assets/anim/timelines/.
TEST_F(AnimAssetsTest, EveryShippedFileLoadsCleanly) {
  // Counted because the loop passes on a tree without controllers, having checked none.
  int controllers = 0;
  // Without an error_code a missing folder throws, which fails the test.
  for (const auto& entry : fs::recursive_directory_iterator(kDir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // Cleared for each file, so that the check at the end of the loop blames the file named in the
    // trace and not an earlier one.
    log.Clear();
    // Just the nearest folder counts: "anim/clips/x.json" gives "clips". JSON under a folder of
    // any other name is loaded as a controller.
    const fs::path folder = entry.path().parent_path().filename();
    if (folder == "timelines") {
      EXPECT_FALSE(TimelineAsset::Load(entry.path().string())->tracks().empty());
    } else if (folder == "clips") {
      EXPECT_FALSE(AnimationClipFile::Load(entry.path().string()).empty());
    } else {
      ++controllers;
      EXPECT_FALSE(AnimatorController::Load(entry.path().string())->empty());
    }
    // The message is built on failure alone, so front() is never called on an empty log.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
  }
  EXPECT_GT(controllers, 0);
}

// Every state of every controller moves something, and Doduze's clips name only the body parts
// her template has.
TEST_F(AnimAssetsTest, ClipsMoveThingsAndDoduzesNameHerBodyParts) {
  // Not recursive, unlike the walk above: the clips and timelines in the subfolders are no
  // controllers and must stay out.
  for (const auto& entry : fs::directory_iterator(kDir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    auto controller = AnimatorController::Load(entry.path().string());
    for (const AnimatorState& s : controller->states()) {
      // A state may move things by its own clip, by its blend motions or by both, so the curves
      // are summed: an empty clip with two motions of one curve each counts 2. A motion without
      // curves fails by itself, even when the sum is above zero.
      size_t curves = s.clip.curves.size();
      for (const BlendMotion& m : s.motions) {
        EXPECT_FALSE(m.curves.empty()) << s.name << ": " << m.clip;
        curves += m.curves.size();
      }
      EXPECT_GT(curves, 0u) << s.name;
    }
  }
  const std::string c = "Hips/Spine/Chest";
  // Whole paths are compared, not prefixes, so each part on the way down needs its own entry.
  const std::set<std::string> parts{"Hips",
                                    "Hips/Spine",
                                    c,
                                    c + "/Head",
                                    c + "/ArmL",
                                    c + "/ArmL/ForearmL",
                                    c + "/ArmL/ForearmL/HandL",
                                    c + "/ArmR",
                                    c + "/ArmR/ForearmR",
                                    c + "/ArmR/ForearmR/HandR",
                                    c + "/ArmR/ForearmR/HandR/WeaponHolder",
                                    "Hips/LegL",
                                    "Hips/LegL/ShinL",
                                    "Hips/LegR",
                                    "Hips/LegR/ShinR"};
  auto doduze = AnimatorController::Load((kDir / "doduze.json").string());
  // Checked in one direction: a listed part that no clip moves is fine, a target outside the list
  // is not.
  for (const AnimationTarget& t : doduze->targets()) EXPECT_TRUE(parts.contains(t.path)) << t.path;
}

TEST_F(AnimAssetsTest, ControllersOfferTheParametersTheGameSets) {
  using T = AnimatorParameterType;
  // Lists what has to be there; further parameters in a controller do not fail the test.
  struct Case {
    const char* file;
    std::vector<std::pair<const char*, T>> parameters;
  };
  const Case cases[] = {
      {"doduze.json",
       {{"MoveSpeed", T::Float},
        {"WorkIndex", T::Float},
        {"Work", T::Bool},
        {"WorkAction_Success", T::Trigger},
        {"WorkAction_Fail", T::Trigger},
        {"AngryPointingGesture", T::Trigger},
        {"Attack", T::Trigger},
        {"ReactionHit_Start", T::Trigger},
        {"ReactionHit_End", T::Trigger},
        {"HitReactionBlendTree_Index", T::Float},
        {"LookBlendTree_Index", T::Int}}},
      {"cat_body.json",
       {{"isWalking", T::Bool}, {"jump", T::Trigger}, {"push", T::Trigger}, {"grab", T::Trigger}}},
      {"cat_head.json", {{"fall", T::Trigger}}},
      {"thief.json",
       {{"Fall", T::Trigger},
        {"FallBack", T::Trigger},
        {"Hit", T::Trigger},
        {"Attack", T::Trigger},
        {"Burn", T::Trigger},
        {"Bee", T::Trigger},
        {"Shock", T::Trigger},
        {"Grab", T::Bool}}},
      {"chest.json", {{"Open", T::Trigger}}},
      {"mouse_cage.json", {{"isOpen", T::Bool}}},
      {"black_fade.json", {{"black", T::Trigger}}},
      {"objective_banner.json", {{"objective", T::Trigger}}},
      {"ads_notice.json", {{"ads", T::Trigger}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto controller = AnimatorController::Load((kDir / c.file).string());
    for (const auto& [name, type] : c.parameters) {
      // The index is used on the parameter list below, so a negative one has to end the test
      // first.
      int i = controller->FindParameter(name);
      ASSERT_GE(i, 0) << name;
      // The type counts as much as the name: WorkIndex is a Float but LookBlendTree_Index an Int,
      // and swapping either fails.
      EXPECT_EQ(controller->parameters()[i].type, type) << name;
    }
  }
}

}  // namespace
}  // namespace hc::test
