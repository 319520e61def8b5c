/*
 * Plays a two-second cut scene from JSON on a PlayableDirector and checks its effect on real
 * objects: a camera's pose, a vase's active flag, an animator's trigger and the signals sent. The
 * fixture builds objects whose names match the track bindings and records each signal and stop
 * with its game time for the tests to read. Playback goes through Play and then Advance, while
 * SetTime followed by Evaluate poses the scene at one moment without playing.
 */
#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"

namespace hc::test {
namespace {

// A small cut scene: the camera glides from A to B over 2 s, the vase is shown from 0.5 to 1.5 s,
// Doduze gets a trigger at 1 s, and two signals mark the middle and the end.
constexpr const char* kCutScene = R"({
  "duration": 2.0,
  "tracks": [
    {"name": "Camera", "type": "transform", "binding": "Rig/Camera",
     "keys": [{"time": 0, "position": [0, 1, 0], "rotation": [0, 0, 0]},
              {"time": 2, "position": [4, 1, 0], "rotation": [0, 90, 0]}]},
    {"name": "Vase", "type": "activation", "binding": "/House/Vase",
     "clips": [{"start": 0.5, "end": 1.5}]},
    {"name": "Doduze", "type": "animator", "binding": "/Doduze",
     "keys": [{"time": 1.0, "trigger": "Attack"}]},
    {"name": "Signals", "type": "signal",
     "keys": [{"time": 2.0, "signal": "End"}, {"time": 1.0, "signal": "Middle"}]}
  ]
})";

// Nothing leads out of Attack, so once the trigger has arrived the state can be checked at any
// later time.
constexpr const char* kDoduze = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
             {"name": "Attack", "clip": {"length": 1}}],
  "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]}]
})";

class TimelineTest : public EngineTest {
 protected:
  // "Rig/Camera" is looked up below the director's own object, while paths with a leading slash
  // start at the scene's roots. The director is added before these objects exist, so its bindings
  // must be resolved later than its creation.
  TimelineTest() {
    GameObject* scene = GameObject::Create("CutScene1");
    director = scene->AddComponent<PlayableDirector>(TimelineAsset::Parse(kCutScene, "cut1.json"));
    GameObject* rig = GameObject::Create("Rig", scene->transform());
    camera = GameObject::Create("Camera", rig->transform());
    GameObject* house = GameObject::Create("House");
    vase = GameObject::Create("Vase", house->transform());
    vase->SetActive(false);  // an inactive object is still found by its path
    doduze = GameObject::Create("Doduze");
    animator = doduze->AddComponent<Animator>(AnimatorController::Parse(kDoduze, "doduze.json"));
    director->signalReceived.Add([this](const std::string& name) {
      signals.push_back({name, Time::time});
    });
    director->stopped.Add([this](PlayableDirector&) { stoppedAt.push_back(Time::time); });
  }

  Vector3 cameraPosition() const { return camera->transform()->position(); }

  PlayableDirector* director;
  GameObject* camera;
  GameObject* vase;
  GameObject* doduze;
  Animator* animator;
  std::vector<std::pair<std::string, float>> signals;
  std::vector<float> stoppedAt;
};

TEST_F(TimelineTest, SignalsFireAtTheirTimeAndTheEndEventAtTheDuration) {
  const float start = Time::time;
  int ends = 0;
  // A callback for one signal name works next to signalReceived, which gets them all; both are
  // expected to see "End".
  director->OnSignal("End").Add([&] { ++ends; });
  director->Play();
  EXPECT_EQ(director->state(), PlayState::Playing);
  Advance(2.5);
  ASSERT_EQ(signals.size(), 2u);
  // The JSON lists End before Middle, so this also checks that signals come in order of time and
  // not of the file.
  EXPECT_EQ(signals[0].first, "Middle");
  EXPECT_NEAR(signals[0].second - start, 1.0f, 1.f / 60.f + 1e-4f);
  EXPECT_EQ(signals[1].first, "End");
  EXPECT_NEAR(signals[1].second - start, 2.0f, 1.f / 60.f + 1e-4f);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(stoppedAt.size(), 1u);
  // Both times are read from Time::time, so exact equality holds only if they were recorded in the
  // same frame.
  EXPECT_EQ(stoppedAt[0], signals[1].second) << "the end event comes in the frame of the end";
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_EQ(cameraPosition(), Vector3(4, 1, 0)) << "a finished timeline leaves the end's poses";
}

TEST_F(TimelineTest, HoldKeepsTheLastFrameAndLoopStartsAgain) {
  struct Case {
    DirectorWrapMode mode;
    const char* what;
    int middles, ends;
  };
  // After 4.5 s the looping run has done two passes and is 0.5 s into the third, where the camera
  // is at 4 * 0.5 / 2 = 1. The holding run has done one pass and stays at x = 4, still in the
  // Playing state.
  for (Case c :
       {Case{DirectorWrapMode::Hold, "hold", 1, 1}, Case{DirectorWrapMode::Loop, "loop", 2, 2}}) {
    SCOPED_TRACE(c.what);
    signals.clear();
    director->extrapolationMode = c.mode;
    director->Play();
    Advance(4.5);
    int middles = 0, ends = 0;
    for (const auto& [name, at] : signals) (name == "Middle" ? middles : ends) += 1;
    EXPECT_EQ(middles, c.middles);
    EXPECT_EQ(ends, c.ends) << "a signal at the end comes once per pass";
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_TRUE(stoppedAt.empty());
    // Held at the end, or half way through the third pass.
    EXPECT_NEAR(cameraPosition().x, c.mode == DirectorWrapMode::Hold ? 4.f : 1.f, 0.05f);
    // Stop raises the stopped event itself, so its entry is removed before the next case, which
    // expects the list to be empty.
    director->Stop();
    stoppedAt.clear();
  }
}

TEST_F(TimelineTest, TracksApplyWhilePlaying) {
  director->Play();
  // The expected pose is linear between the keys: x = 4 * 1.05 / 2 = 2.1 and yaw = 90 * 1.05 / 2 =
  // 47.25 degrees. A frame turns the camera by 0.75 degrees, so the tolerance allows two frames.
  Advance(1.05);
  EXPECT_NEAR(cameraPosition().x, 2.1f, 0.05f);
  EXPECT_LT(Quat::Angle(camera->transform()->rotation(), Quat::Euler(0, 47.25f, 0)), 1.5f);
  EXPECT_TRUE(vase->activeSelf());
  EXPECT_EQ(animator->currentStateName(), "Attack") << "the trigger reached the bound animator";
  // Now at about 1.55 s, just past the end of the vase's clip at 1.5 s.
  Advance(0.5);
  EXPECT_FALSE(vase->activeSelf());
}

TEST_F(TimelineTest, StopThenTimeZeroThenEvaluateRestoresTheStartPoses) {
  director->Play();
  Advance(1.0);
  director->Stop();
  EXPECT_EQ(stoppedAt.size(), 1u);
  // Stop sets the clock back to zero but applies no track, so the camera stays half way until
  // Evaluate is called.
  EXPECT_EQ(director->time(), 0.0);
  EXPECT_NEAR(cameraPosition().x, 2.f, 0.1f) << "Stop alone moves nothing";
  director->SetTime(0.0);
  director->Evaluate();
  EXPECT_EQ(cameraPosition(), Vector3(0, 1, 0));
  EXPECT_LT(Quat::Angle(camera->transform()->rotation(), Quat::identity), 1e-3f);
  // The vase was visible at 1 s. Evaluate at time zero, outside its clip, hides it again.
  EXPECT_FALSE(vase->activeSelf());
  Advance(1.0);
  EXPECT_EQ(cameraPosition(), Vector3(0, 1, 0)) << "a stopped timeline stays put";
}

TEST_F(TimelineTest, BindingFromCodeWinsAndAMissingObjectIsReported) {
  GameObject* other = GameObject::Create("OtherCamera");
  // The key is the track's name, not the path. This binding replaces "Rig/Camera" from the JSON.
  director->SetBinding("Camera", other);
  Destroy(doduze);
  // Lets the destruction take effect before the director looks for '/Doduze'.
  Step();
  log.Clear();
  director->SetTime(1.0);
  director->Evaluate();
  // The time was set directly, without frames, so half way is x = 2 almost exactly.
  EXPECT_NEAR(other->transform()->position().x, 2.f, 1e-4f);
  // The scene's own camera was not touched at all: even the first key would have lifted it to y =
  // 1.
  EXPECT_EQ(cameraPosition(), Vector3(0.f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cut1.json: track 'Doduze': no object at '/Doduze'"));
  EXPECT_EQ(director->GetBinding("Vase"), vase);
}

TEST_F(TimelineTest, GameTimeDirectorStandsStillWhilePaused) {
  director->Play();
  Advance(0.5);
  const Vector3 before = cameraPosition();
  Time::timeScale = 0.f;
  // Unpaused, this second would have crossed the "Middle" signal at 1 s, so the empty list is a
  // real check.
  Advance(1.0);
  EXPECT_EQ(cameraPosition(), before);
  EXPECT_TRUE(signals.empty());
}

TEST_F(TimelineTest, BadTimelineNamesFileAndFieldAndPlaysNothing) {
  struct Case {
    const char* json;
    const char* field;
  };
  const Case cases[] = {
      {R"({"tracks": []})", "duration: missing"},
      {R"({"duration": 1, "tracks": [{"name": "A", "type": "sound"}]})", "tracks[0].type"},
      {R"({"duration": 1, "tracks": [{"name": "A", "type": "activation", "clips": [{"start": 1, "end": 0.5}]}]})",
       "tracks[0].clips[0].end"},
      {R"({"duration": 1, "tracks": [{"name": "A", "type": "transform", "keys": [{"time": 0, "position": [1, 2]}]}]})",
       "tracks[0].keys[0].position"},
      {R"({"duration": 1, "tracks": [{"name": "A", "type": "signal", "keys": [{"time": -1, "signal": "End"}]}]})",
       "tracks[0].keys[0].time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log.Clear();
    auto asset = TimelineAsset::Parse(c.json, "assets/anim/timelines/broken.json");
    EXPECT_TRUE(asset->tracks().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             std::string("assets/anim/timelines/broken.json: ") + c.field));
    director->SetAsset(asset);
    // Playing an empty timeline does no harm and leaves the director stopped. The same director
    // takes each broken asset in turn.
    director->Play();
    Advance(0.1);
    EXPECT_EQ(director->state(), PlayState::Stopped);
  }
}

}  // namespace
}  // namespace hc::test
