/*
 * Drives an Animator frame by frame through small JSON state machines and checks the state it is
 * in, the clip events that reach a receiver on the same object, and what is logged. A typical test
 * builds a rig, sets parameters, runs Step for one frame or Advance for a stretch of time, and
 * only then looks at the result. Setting a parameter changes no state by itself; the next frame
 * does, so the order of setting, stepping and checking matters. Tests that count warnings or
 * change the time scale work on the fixture's log and on the global Time.
 */
#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"

namespace hc::test {
namespace {

// Idle ⇄ Walk on a bool, Attack from anywhere on a trigger and back to Idle when its clip ends,
// Lunge only from Walk.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Attack", "type": "trigger"},
    {"name": "Lunge", "type": "trigger"},
    {"name": "isWalking", "type": "bool"},
    {"name": "MoveSpeed", "type": "float", "default": 1.5},
    {"name": "WorkIndex", "type": "int", "default": 2}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Walk", "clip": {"name": "walk", "length": 1.0, "loop": true,
      "events": [{"time": 0.5, "function": "Footstep", "string": "left"}]}},
    {"name": "Idle", "clip": {"name": "idle", "length": 2.0, "loop": true}},
    {"name": "Attack", "clip": {"name": "attack", "length": 1.2,
      "events": [{"time": 0.6, "function": "DealDmg"}]}}
  ],
  "transitions": [
    {"from": "AnyState", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.2},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalking", "mode": "if"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "isWalking", "mode": "ifNot"}]},
    {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "Lunge", "mode": "if"}]}
  ]
})";

class AnimatorTest : public EngineTest {
 protected:
  // Plain pointers to one object and its two components; they are valid only as long as the object
  // lives.
  struct Rig {
    GameObject* object;
    Animator* animator;
    EventRecorder* recorder;
  };
  // Parses the controller anew for each rig and puts the recorder on the animator's own object,
  // which is where the clip events are delivered.
  Rig Make(const char* json = kController, const char* name = "Doduze") {
    GameObject* g = GameObject::Create(name);
    auto* recorder = g->AddComponent<EventRecorder>();
    auto* animator = g->AddComponent<Animator>(AnimatorController::Parse(json, "test.json"));
    return {g, animator, recorder};
  }
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  Rig r = Make();
  // The first frame enters the default state. Walk comes first in the controller's list, so
  // finding Idle here shows that "defaultState" decides and not the order of the states.
  Step();
  EXPECT_EQ(r.animator->currentStateName(), "Idle");
  r.animator->SetTrigger("Attack");
  r.animator->SetTrigger("Attack");  // set twice: still one transition
  Step();
  EXPECT_EQ(r.animator->currentStateName(), "Attack");
  EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo().IsName("Attack"));
  Advance(1.3);  // the clip ends at 1.2 s and its exit-time transition fades into Idle for 0.2 s
  // At 1.3 s the fade, which runs from 1.2 to 1.4 s, is half done. The current state is already
  // the one being entered; the one being left is found in the transition info.
  EXPECT_EQ(r.animator->currentStateName(), "Idle");
  EXPECT_TRUE(r.animator->IsInTransition());
  EXPECT_EQ(r.animator->GetAnimatorTransitionInfo().from, "Attack");
  Advance(2.0);
  EXPECT_EQ(r.animator->currentStateName(), "Idle") << "a consumed trigger fired again";
  // The state check alone could miss a second Attack that had already run its course within the 2
  // s. The hit count would show it.
  EXPECT_EQ(r.recorder->Count("DealDmg"), 1);
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatUsesItAndResetClearsIt) {
  Rig r = Make();
  r.animator->SetTrigger("Lunge");  // only Walk leaves on Lunge
  // Idle has no transition on Lunge, so these frames leave the trigger set instead of using it up.
  Advance(0.5);
  EXPECT_EQ(r.animator->currentStateName(), "Idle");
  r.animator->SetBool("isWalking", true);
  // One frame takes one transition: Idle to Walk now, and Walk to Attack only on the next frame,
  // although Lunge was set all along.
  Step();
  EXPECT_EQ(r.animator->currentStateName(), "Walk");
  Step();
  EXPECT_EQ(r.animator->currentStateName(), "Attack") << "the waiting trigger is used in Walk";

  Rig again = Make(kController, "Thief");
  again.animator->SetTrigger("Lunge");
  again.animator->ResetTrigger("Lunge");
  again.animator->SetBool("isWalking", true);
  // Far longer than the two frames the first rig needed to get to Attack, so still being in Walk
  // means that the trigger is really cleared.
  Advance(0.5);
  EXPECT_EQ(again.animator->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ClipEventReachesItsReceiverOncePerPlayAtItsTime) {
  Rig r = Make();
  Step();
  r.animator->SetTrigger("Attack");
  Step();
  // Taken right after the frame that entered Attack, so the event is due at entered + 0.6 s. The
  // checks below sit on both sides of it, at about 0.55 and 0.65 s.
  const float entered = Time::time;
  Advance(0.55);
  EXPECT_EQ(r.recorder->Count("DealDmg"), 0);
  Advance(0.1);
  ASSERT_EQ(r.recorder->Count("DealDmg"), 1);
  // An event is delivered on a frame, not between frames, so it may come up to one frame away from
  // its exact time.
  EXPECT_NEAR(r.recorder->calls[0].time - entered, 0.6f, 1.f / 60.f + 1e-4f);
  Advance(2.0);  // back in Idle: the clip is not played, the event does not come again
  EXPECT_EQ(r.recorder->Count("DealDmg"), 1);
  r.animator->SetTrigger("Attack");
  // Long enough for the event at 0.6 s but shorter than the 1.2 s clip, so exactly one more call
  // is due.
  Advance(1.0);
  EXPECT_EQ(r.recorder->Count("DealDmg"), 2) << "a second play calls it again";
}

TEST_F(AnimatorTest, LoopingClipCallsItsEventEachLoopWithItsArguments) {
  Rig r = Make();
  r.animator->SetBool("isWalking", true);
  Advance(3.05);  // Walk entered on the first frame: loops cross 0.5, 1.5 and 2.5 s
  // The next crossing would be at 3.5 s, so the count is exact. The recorder adds the event's
  // string to the name, so a lost argument would give 0 here.
  EXPECT_EQ(r.recorder->Count("Footstep:left"), 3);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroUnlessUnscaled) {
  Rig scaled = Make();
  Rig unscaled = Make(kController, "Banner");
  unscaled.animator->updateMode = Animator::UpdateMode::UnscaledTime;
  // Both animators have to be in Idle before the pause, so that the triggers set next are still
  // waiting when time stops.
  Step();
  scaled.animator->SetTrigger("Attack");
  unscaled.animator->SetTrigger("Attack");
  const float before = scaled.animator->normalizedTime();
  Time::timeScale = 0.f;
  // The unscaled animator gets through a whole Attack in this time: it hits at 0.6 s and leaves at
  // 1.2 s. The scaled one does not even take its transition, although the trigger is set.
  Advance(2.0);
  EXPECT_EQ(scaled.animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(scaled.animator->normalizedTime(), before);
  EXPECT_EQ(scaled.recorder->Count("DealDmg"), 0);
  EXPECT_EQ(unscaled.recorder->Count("DealDmg"), 1);
  Time::timeScale = 1.f;
  // Once time runs again the trigger is used on the first frames and the hit follows 0.6 s later,
  // well within this second.
  Advance(1.0);
  EXPECT_EQ(scaled.recorder->Count("DealDmg"), 1) << "the trigger waited through the pause";
}

// Exit times: a finished clip that is not looping leaves at its exit time; on a looping clip an
// exit time below 1 comes round once per loop, so a condition that turns true mid-loop waits for
// the next crossing.
TEST_F(AnimatorTest, ExitTimeTransitions) {
  struct Case {
    const char* what;
    bool loop;
    // Counted in clip lengths, not seconds. The clips here last 1 s, so the two are the same
    // number.
    float exitTime;
    float conditionAt;  // when "Go" is set; < 0: no condition
    float expectedLeave;
  };
  // In the second case the exit time has long passed when "Go" turns true at 1.6 s, and the
  // finished clip leaves at once. In the third, the crossing at 0.5 s finds "Go" false and the one
  // at 1.5 s finds it true. In the last, 2.25 means two full loops and a quarter; it is not folded
  // back to 0.25.
  const Case cases[] = {
      {"exit time alone", false, 0.75f, -1.f, 0.75f},
      {"past the end of a one-shot clip", false, 1.0f, 1.6f, 1.6f},
      {"looping, condition mid-loop", true, 0.5f, 1.2f, 1.5f},
      {"looping, exit time beyond one loop", true, 2.25f, -1.f, 2.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string json =
        R"({"parameters": [{"name": "Go", "type": "bool"}],
      "states": [{"name": "A", "clip": {"length": 1, "loop": )" +
        std::string(c.loop ? "true" : "false") + R"(}}, {"name": "B", "clip": {"length": 1}}],
      "transitions": [{"from": "A", "to": "B", "exitTime": )" +
        std::to_string(c.exitTime) +
        (c.conditionAt >= 0 ? R"(, "conditions": [{"parameter": "Go", "mode": "if"}])" : "") +
        "}]}";
    Rig r = Make(json.c_str(), c.what);
    // Measured before the frame that enters A, so the time in A lags by one frame. The check below
    // therefore centres on expectedLeave plus one frame and allows one frame either way: for 0.75
    // s that is about 0.75 to 0.78 s.
    const float start = Time::time;
    float left = -1.f;
    // 240 frames are about 4 s, past the latest expected leave. If A is never left, `left` stays
    // at -1 and the check fails instead of the loop running on.
    for (int frame = 0; frame < 240 && left < 0.f; ++frame) {
      // Set before Step so that this frame already sees it. Later frames set it again, which
      // changes nothing for a bool.
      if (c.conditionAt >= 0 && Time::time - start >= c.conditionAt)
        r.animator->SetBool("Go", true);
      Step();
      if (r.animator->currentStateName() == "B") left = Time::time - start;
    }
    // The state began on the first frame after the animator was made.
    EXPECT_NEAR(left, c.expectedLeave + 1.f / 60.f, 1.f / 60.f + 1e-3f);
    // Otherwise this rig would go on running next to those of the later cases.
    Destroy(r.object);
  }
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOnceAndChangesNothing) {
  Rig r = Make();
  Step();
  // Only warnings from the calls below may be counted.
  log.Clear();
  r.animator->SetTrigger("Atack");
  r.animator->SetTrigger("Atack");
  r.animator->SetFloat("isWalking", 1.f);  // a bool
  r.animator->SetTrigger("isWalking");
  Advance(0.5);
  EXPECT_EQ(r.animator->currentStateName(), "Idle");
  EXPECT_FALSE(r.animator->GetBool("isWalking"));
  // Four wrong calls give two warnings: one for 'Atack' and one for 'isWalking'. The second misuse
  // of 'isWalking' is a different mistake, trigger instead of float, but the name has already been
  // reported.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter 'Atack'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'isWalking' is a bool, not a float"));
  // The defaults from the JSON are still in place after the refused calls.
  EXPECT_FLOAT_EQ(r.animator->GetFloat("MoveSpeed"), 1.5f);
  EXPECT_EQ(r.animator->GetInteger("WorkIndex"), 2);
}

TEST_F(AnimatorTest, BadControllerNamesFileAndFieldAndGivesAHarmlessAnimator) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Each text breaks one thing, and `field` is how its message goes on after the file name. Where
  // it is only a path such as states[0].clip.events[0].time, the wording behind it is left open.
  // That event lies at 2 s in a clip of 1 s.
  const Case cases[] = {
      {"{ not json", "not valid JSON"},
      {R"({"states": []})", "states: a controller needs at least one state"},
      {R"({"states": [{"name": "A", "clip": {"length": -1}}]})", "states[0].clip.length"},
      {R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}}]})",
       "states[0].clip.events[0].time"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}],
           "transitions": [{"from": "A", "to": "Atack", "exitTime": 1}]})",
       "transitions[0].to"},
      {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A", "clip": {"length": 1}}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "greater", "threshold": 1}]}]})",
       "transitions[0].conditions[0].mode"},
      {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "A", "to": "A"}]})",
       "transitions[0]: a transition needs conditions or an exit time"},
      {R"({"parameters": [{"name": "x", "type": "vector"}], "states": [{"name": "A", "clip": {"length": 1}}]})",
       "parameters[0].type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log.Clear();
    auto controller = AnimatorController::Parse(c.json, "assets/anim/broken.json");
    // A failed parse still returns a controller, an empty one, so callers can hand it to an
    // Animator without a null check.
    EXPECT_TRUE(controller->empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("assets/anim/broken.json: ") + c.field));
    GameObject* g = GameObject::Create("Broken");
    auto* animator = g->AddComponent<Animator>(controller);
    animator->SetTrigger("Attack");
    // "A" is a state name in several of the broken texts. Nothing of a rejected controller is
    // kept, so Play finds no state and the name stays empty.
    animator->Play("A");
    Advance(0.1);
    EXPECT_EQ(animator->currentStateName(), "");
    Destroy(g);
  }
}

TEST_F(AnimatorTest, EventNobodyAnswersWarnsOnceAndRelayCallbacksAnswer) {
  GameObject* g = GameObject::Create("Chest");
  auto* relay = g->AddComponent<AnimationEventRelay>();
  auto* animator = g->AddComponent<Animator>(AnimatorController::Parse(R"({
    "states": [{"name": "Open", "clip": {"length": 0.5, "loop": true,
      "events": [{"time": 0.25, "function": "OnOpen"}, {"time": 0.4, "function": "Creak"}]}}]})",
                                                                       "chest.json"));
  int opened = 0;
  relay->On("OnOpen").Add([&](const AnimationEvent& e) {
    EXPECT_FLOAT_EQ(e.time, 0.25f);
    ++opened;
  });
  // The clip loops every 0.5 s. OnOpen comes at 0.25 and 0.75 s and would next come at 1.25 s;
  // Creak comes at 0.4 and 0.9 s, so two lost calls give one warning.
  Advance(1.1);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "animation event 'Creak' has no receiver"));
  EXPECT_EQ(animator->currentStateName(), "Open");
  // What the data check asks agrees with what was delivered.
  EXPECT_TRUE(relay->Answers("OnOpen"));
  EXPECT_FALSE(relay->Answers("Creak"));
}

// A clone's events go to the clone's receiver (the receiver table holds methods, not objects).
TEST_F(AnimatorTest, ClonedObjectReceivesItsOwnEvents) {
  Rig original = Make();
  GameObject* copy = Instantiate(original.object);
  auto* copyAnimator = copy->GetComponent<Animator>();
  auto* copyRecorder = copy->GetComponent<EventRecorder>();
  ASSERT_NE(copyAnimator, nullptr);
  // Only the copy's trigger is set. If the clone shared parameters or a receiver with the
  // original, the hit would show up in the wrong recorder or in both.
  copyAnimator->SetTrigger("Attack");
  Advance(1.0);
  EXPECT_EQ(copyRecorder->Count("DealDmg"), 1);
  EXPECT_EQ(original.recorder->Count("DealDmg"), 0);
}

TEST_F(AnimatorTest, ReenabledAnimatorStartsOverUnlessItKeepsItsState) {
  Rig fresh = Make();
  Rig kept = Make(kController, "Kept");
  kept.animator->keepStateOnDisable = true;
  for (Rig* r : {&fresh, &kept}) {
    r->animator->SetBool("isWalking", true);
    r->animator->SetFloat("MoveSpeed", 3.f);
  }
  Advance(0.3);
  // No frame runs between switching off and on, so starting over does not depend on the object
  // having been inactive for a while.
  fresh.object->SetActive(false);
  kept.object->SetActive(false);
  fresh.object->SetActive(true);
  kept.object->SetActive(true);
  Step();
  // With isWalking still true the first frame would have gone on to Walk, as it does for a new
  // animator. Idle therefore shows that the bool fell back to its default too.
  EXPECT_EQ(fresh.animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(fresh.animator->GetFloat("MoveSpeed"), 1.5f);
  EXPECT_EQ(kept.animator->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(kept.animator->GetFloat("MoveSpeed"), 3.f);
}

}  // namespace
}  // namespace hc::test
