// Clips that move things: curves sampled at and between keys, cross-fades, blends by parameter,
// bindings by path (missing ones, ones that appear later), and the bad-data lines.
#include <cmath>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationClipFile.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hc::test {
namespace {

// Clips and controllers are JSON literals parsed on the spot. The curve tests evaluate parsed
// curves directly, while the pose tests put an Animator on a small tree of objects, step the
// engine and read the transforms back. Complaints about the data arrive in the fixture's log, so
// tests read it beside the results and clear it between cases. A trigger, a parameter or Play() is
// followed by Step() or Advance() before the pose is read, since the pose is written during a
// step. Checks on rotation and on running clips use wider tolerances than this one.
constexpr float kTol = 1e-3f;

// Gives an empty list when the text does not parse. The reader's name is what the log lines start
// with, so the "clip.json: " expected further down depends on it.
std::vector<AnimationCurve> Curves(const std::string& json) {
  DataReader reader("clip.json");
  std::vector<AnimationCurve> out;
  if (auto doc = reader.Parse(json)) AnimationClipFile::ReadCurves(reader, *doc, "", 0.f, out);
  return out;
}

using AnimationCurveTest = EngineTest;

TEST_F(AnimationCurveTest, SampledAtKeysAndBetween) {
  auto curves = Curves(R"({"curves": [
    {"path": "A", "property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]], [2, [2, 0, 0], "InQuad"], [3, [0, 0, 0]]]},
    {"path": "A", "property": "alpha", "interpolation": "stepped", "keys": [[0, 0.2], [1, 0.8]]},
    {"path": "A", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
    {"path": "A", "property": "active", "keys": [[0, true], [0.5, false]]}]})");
  // The cases pick curves by their place in the JSON: 0 position, 1 alpha, 2 rotation, 3 active.
  // The count has to be right before they index.
  ASSERT_EQ(curves.size(), 4u);
  EXPECT_TRUE(log.entries().empty());
  struct Case {
    int curve;
    float time;
    Vector4 expected;
  };
  // At 1.5 x stays at 2 and y is halfway from 4 to 0, so 2. At 2.5 InQuad turns 0.5 into 0.25, and
  // x goes from 2 to 2 - 2 * 0.25 = 1.5.
  const Case cases[] = {
      {0, -1.f, {0, 0, 0, 0}},     // before the first key: the first key
      {0, 0.f, {0, 0, 0, 0}},      // at a key
      {0, 0.5f, {1, 2, 0, 0}},     // halfway, linear
      {0, 1.f, {2, 4, 0, 0}},      // at a key
      {0, 1.5f, {2, 2, 0, 0}},     // linear again: the ease belongs to the key that starts a span
      {0, 2.5f, {1.5f, 0, 0, 0}},  // InQuad from key 2: a quarter of the way at half the time
      {0, 9.f, {0, 0, 0, 0}},      // after the last key: the last key
      {1, 0.99f, {0.2f, 0.2f, 0.2f, 0.2f}},  // stepped holds until the next key
      {1, 1.f, {0.8f, 0.8f, 0.8f, 0.8f}},
      {3, 0.49f, {1, 1, 1, 1}},  // on/off values always step
      {3, 0.5f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "curve " << c.curve << " at " << c.time);
    Vector4 v = curves[c.curve].Evaluate(c.time);
    // Position has three components to compare; for the alpha and active curves the first one is
    // enough.
    for (int i = 0; i < (c.curve == 0 ? 3 : 1); ++i) EXPECT_NEAR(v[i], c.expected[i], kTol) << i;
  }
  // Rotations turn along the arc: 45° about Y halfway.
  Vector4 q = curves[2].Evaluate(0.5f);
  // Evaluate() gives a rotation as x, y, z, w, while the constructor takes w first.
  EXPECT_NEAR(Quat::Angle(Quaternion(q.w, q.x, q.y, q.z), Quat::Euler(0, 45, 0)), 0.f, 0.1f);
}

TEST_F(AnimationCurveTest, BadCurvesAreReportedAndLeftOut) {
  struct Case {
    const char* curve;
    const char* error;
  };
  // The errors are the beginnings of the messages and count from zero: keys[1] is the second key,
  // whose time 0.5 comes after 1 in the list.
  const Case cases[] = {
      {R"({"path": "A", "property": "wobble", "keys": [[0, 1]]})", "curves[0].property: 'wobble'"},
      {R"({"path": "A", "property": "position", "keys": []})", "curves[0].keys: a curve needs"},
      {R"({"path": "A", "property": "position", "keys": [[0, [1, 2]]]})",
       "curves[0].keys[0]: 'position' takes 3 numbers"},
      {R"({"path": "A", "property": "alpha", "keys": [[1, 0], [0.5, 1]]})",
       "curves[0].keys[1]: time 0.5 s does not come after"},
      {R"({"path": "A", "property": "active", "keys": [[0, 1]]})",
       "curves[0].keys[0]: 'active' takes true or false"},
      {R"({"path": "A", "property": "alpha", "ease": "Wobbly", "keys": [[0, 1]]})",
       "curves[0].ease: 'Wobbly' is not an easing"},
      {R"({"path": "A", "property": "alpha", "keys": [[0, 1, 7]]})",
       "curves[0].keys[0]: the third entry names an easing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    log.Clear();
    // Each case is wrapped as the sole curve of a clip, which is why the expected errors all say
    // curves[0].
    auto curves = Curves(std::string(R"({"curves": [)") + c.curve + "]}");
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("clip.json: ") + c.error))
        << (log.entries().empty() ? "no line" : log.entries().front().message);
    // An easing that does not exist falls back to linear; everything else drops what was bad.
    for (const AnimationCurve& curve : curves)
      for (const AnimationKey& k : curve.keys) EXPECT_EQ(k.ease, Ease::Linear);
  }
  log.Clear();
  auto twice = Curves(R"({"curves": [{"path": "A", "property": "alpha", "keys": [[0, 1]]},
                                     {"path": "./A/", "property": "alpha", "keys": [[0, 0]]}]})");
  // The paths are compared after "./" and the closing slash are dropped, so the two curves claim
  // the same property and one of them is left out.
  EXPECT_EQ(twice.size(), 1u) << "'./A/' names what 'A' does";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animated twice"));
}

// Two states moving a child "Box" (and switching "Lamp" on or off), a 0.4 s fade between them.
constexpr const char* kController = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "Speed", "type": "float"}],
  "states": [
    {"name": "A", "clip": {"name": "a", "length": 1, "loop": true, "curves": [
      {"path": "Box", "property": "position", "keys": [[0, [0, 0, 0]]]},
      {"path": "Lamp", "property": "active", "keys": [[0, true]]}]}},
    {"name": "B", "clip": {"name": "b", "length": 1, "events": [{"time": 0.5, "function": "DealDmg"}],
      "curves": [
      {"path": "Box", "property": "position", "keys": [[0, [2, 0, 0]]]},
      {"path": "Lamp", "property": "active", "keys": [[0, false]]},
      {"path": "Missing/Part", "property": "scale", "keys": [[0, 2]]}]}},
    {"name": "Blend", "clip": {"name": "blend", "length": 1, "loop": true},
      "blend": {"parameter": "Speed", "motions": [
        {"threshold": 0, "curves": [{"path": "Box", "property": "position", "relative": true, "keys": [[0, [0, 1, 0]]]}]},
        {"threshold": 2, "curves": [{"path": "Box", "property": "position", "relative": true, "keys": [[0, [4, 1, 0]]]}]}]}}],
  "transitions": [
    {"from": "A", "to": "B", "duration": 0.4, "conditions": [{"parameter": "go", "mode": "if"}]}]
})";

// Builds the tree that the paths in kController name: Box and Lamp directly under the object with
// the Animator. "Missing/Part" is left out on purpose for the warning test.
class AnimatorPoseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = GameObject::Create("Thief");
    box = GameObject::Create("Box", object->transform())->transform();
    lamp = GameObject::Create("Lamp", object->transform());
    recorder = object->AddComponent<EventRecorder>();
    animator = object->AddComponent<Animator>(AnimatorController::Parse(kController, "t.json"));
    // A fatal failure here keeps the test body from running. The log is still empty although state
    // B names a missing path, because that is no parse error and is reported later.
    ASSERT_TRUE(log.entries().empty()) << log.entries().front().message;
  }
  GameObject* object = nullptr;
  Transform* box = nullptr;
  GameObject* lamp = nullptr;
  EventRecorder* recorder = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorPoseTest, TransitionBlendsByFadeTimeAndSwitchesOnOffAtItsHalf) {
  Step();
  EXPECT_NEAR(box->localPosition().x, 0.f, kTol);
  animator->SetTrigger("go");
  Step();
  // Asserted because the loop below would otherwise not run at all and check nothing.
  ASSERT_TRUE(animator->IsInTransition());
  // Show that steps fell on both sides of the half; a fade that ended within one step would leave
  // the lamp's switch untested.
  bool sawBeforeHalf = false, sawAfterHalf = false;
  while (animator->IsInTransition()) {
    // Box goes from 0 in A to 2 in B, so x is twice the weight: at 0.25 it is 0.5 with the lamp
    // on, at 0.5 it is 1 with the lamp off.
    float w = animator->GetAnimatorTransitionInfo().normalizedTime;
    EXPECT_NEAR(box->localPosition().x, 2.f * w, kTol) << "at fade " << w;
    EXPECT_EQ(lamp->activeSelf(), w < 0.5f) << "at fade " << w;
    sawBeforeHalf |= w > 0.2f && w < 0.5f;
    sawAfterHalf |= w >= 0.5f && w < 0.8f;
    Step();
  }
  EXPECT_TRUE(sawBeforeHalf && sawAfterHalf);
  EXPECT_NEAR(box->localPosition().x, 2.f, kTol);
  EXPECT_FALSE(lamp->activeSelf());
  // Long enough to reach B's event at 0.5 s. B does not loop, so the event cannot come a second
  // time.
  Advance(0.5);
  EXPECT_EQ(recorder->Count("DealDmg"), 1) << "events still come with curves";
}

TEST_F(AnimatorPoseTest, MissingPathWarnsOnceAndTheRestStillMoves) {
  animator->Play("B");
  Advance(0.5);
  EXPECT_NEAR(box->localPosition().x, 2.f, kTol);
  // Half a second covers more than one step, so a warning given at each step would count higher.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no object at 'Missing/Part'"));
  // The part appears: the animator finds it on its next step, without a second warning.
  auto* missing = GameObject::Create("Missing", object->transform());
  auto* part = GameObject::Create("Part", missing->transform());
  Step();
  // The key holds the single number 2 for a scale.
  EXPECT_NEAR(part->transform()->localScale().x, 2.f, kTol);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // And when it goes, nothing breaks.
  Object::Destroy(missing);
  // From here just the box is read, since part hung below the destroyed object.
  Advance(0.2);
  EXPECT_NEAR(box->localPosition().x, 2.f, kTol);
}

TEST_F(AnimatorPoseTest, BlendByParameterMixesMotionsOnTheRestPose) {
  // Set before the first step, so this is where the box stands when the animator first poses it.
  box->SetLocalPosition({10, 0, 0});
  animator->Play("Blend");
  struct Case {
    float speed;
    float x;
  };
  // Speed 1 lies halfway between the thresholds 0 and 2, so the offsets 0 and 4 mix to 2 and x is
  // 10 + 2 = 12. Speeds -1 and 5 are held at the nearest threshold. y has to stay at 1 through all
  // rounds: offsets added to the last pose instead of the rest pose would climb with each step.
  for (Case c : {Case{-1, 10}, Case{0, 10}, Case{1, 12}, Case{2, 14}, Case{5, 14}}) {
    animator->SetFloat("Speed", c.speed);
    Step();
    EXPECT_NEAR(box->localPosition().x, c.x, kTol) << "speed " << c.speed;
    EXPECT_NEAR(box->localPosition().y, 1.f, kTol) << "relative to where the box stood";
  }
}

TEST_F(AnimatorPoseTest, FrozenAtTimeScaleZeroUnlessUnscaled) {
  Step();
  animator->SetTrigger("go");
  Step();
  // The fade has just begun; this is the pose that has to hold while time stands still.
  const float x = box->localPosition().x;
  Time::timeScale = 0.f;
  Advance(0.2);
  EXPECT_NEAR(box->localPosition().x, x, kTol);
  animator->updateMode = Animator::UpdateMode::UnscaledTime;
  // Longer than the whole 0.4 s fade, so the box arrives at B's 2 wherever the fade was frozen.
  Advance(0.5);
  EXPECT_NEAR(box->localPosition().x, 2.f, kTol);
  // timeScale is static, so it is put back here. The checks above are EXPECTs, which do not return
  // early, so this line is reached even when one fails.
  Time::timeScale = 1.f;
}

TEST_F(AnimationCurveTest, UiAndMaterialPropertiesAreWritten) {
  constexpr const char* json = R"({"states": [{"name": "S", "clip": {"name": "s", "length": 1,
    "curves": [
      {"path": "Bar", "property": "fillAmount", "keys": [[0, 0], [1, 1]]},
      {"path": "Bar", "property": "alpha", "keys": [[0, 1], [1, 0]]},
      {"path": "Bar", "property": "size", "keys": [[0, [100, 20]], [1, [200, 40]]]},
      {"path": "Gem", "property": "materialColor", "keys": [[0, [1, 0, 0]], [1, [0, 0, 1]]]},
      {"path": "Gem", "property": "alpha", "keys": [[0, 1]]}]}}]})";
  GameObject* root = GameObject::Create("Root");
  auto* bar = GameObject::Create("Bar", root->transform())->AddComponent<Image>();
  // The material is what the materialColor curve writes to. With no Graphic on this object, its
  // alpha curve has nothing to write to.
  auto* gem = GameObject::Create("Gem", root->transform())
                  ->AddComponent<MeshRenderer>(nullptr, std::make_shared<Material>());
  auto* animator = root->AddComponent<Animator>(AnimatorController::Parse(json, "ui.json"));
  // The clip is 1 s long, so 0.5 is its middle, where each moving value is halfway: size 100 to
  // 200 gives 150. The step that follows may move it on a little, so the checks allow about 2% of
  // each range.
  animator->Play("S", 0.5f);
  Step();
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.02f);
  EXPECT_NEAR(bar->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(bar->rectTransform()->sizeDelta().x, 150.f, 2.f);
  EXPECT_NEAR(gem->material().color.r, 0.5f, 0.02f);
  EXPECT_NEAR(gem->material().color.b, 0.5f, 0.02f);
  // The alpha curve is reported while the colour on the same object is still written, as the two
  // checks above show.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Gem' has no Graphic for its alpha curves"));
}

}  // namespace
}  // namespace hc::test
