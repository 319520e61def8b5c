// The cost of the animation phase: a frame with 1 000 running tweens and 100 animators (each
// crossing a transition and an event now and then), against the same frame without them; and
// 100 animators each sampling a 15-bone walk clip onto their rigs every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Core.h"

namespace {

// Only the way out of Idle has an exitTime, so a walker finishes most of an Idle pass before it
// leaves; the way back tests MoveSpeed alone. The two transitions read different parameters, which
// lets both conditions hold at once and keeps a walker cycling.
constexpr const char* kController = R"({
  "parameters": [{"name": "isWalking", "type": "bool"}, {"name": "MoveSpeed", "type": "float"}],
  "states": [
    {"name": "Idle", "clip": {"length": 1.0, "loop": true}},
    {"name": "Walk", "clip": {"length": 0.8, "loop": true,
      "events": [{"time": 0.2, "function": "Footstep"}, {"time": 0.6, "function": "Footstep"}]}}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "exitTime": 0.9, "duration": 0.2,
     "conditions": [{"parameter": "isWalking", "mode": "if"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "MoveSpeed", "mode": "less", "threshold": 0.1}]}]
})";

void BM_AnimationFrame(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Error);
  hc::Engine engine;
  const int tweens = static_cast<int>(state.range(0));
  const int animators = static_cast<int>(state.range(1));
  for (int i = 0; i < tweens; ++i) {
    auto* g = hc::GameObject::Create("icon");
    // Endless loops keep the tween count constant however many iterations run. The durations
    // spread from 1 s for the first to 1.999 s for the thousandth, so the turning points don't all
    // fall in the same frame.
    hc::Tween::Move(g->transform(), hc::Vector3(static_cast<float>(i), 1.f, 0.f), 1.f + 0.001f * i)
        .SetLoops(-1, hc::LoopType::Yoyo)
        .SetEase(hc::Ease::OutBack);
  }
  auto controller = hc::AnimatorController::Parse(kController, "bench.json");
  int footsteps = 0;
  for (int i = 0; i < animators; ++i) {
    auto* g = hc::GameObject::Create("walker");
    g->AddComponent<hc::AnimationEventRelay>()->On("Footstep").Add([&](const hc::AnimationEvent&) {
      ++footsteps;
    });
    auto* a = g->AddComponent<hc::Animator>(controller);
    // Stays true for the whole run, so Idle can always lead to Walk. An even walker's speed of 0
    // is under the 0.1 threshold and sends it back to Idle; an odd one's speed of 1 keeps it in
    // Walk.
    a->SetBool("isWalking", true);
    a->SetFloat("MoveSpeed", i % 2 ? 1.f : 0.f);  // half of them flip between Idle and Walk
  }
  engine.Step(2);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.counters["tweens"] = tweens;
  state.counters["animators"] = animators;
  benchmark::DoNotOptimize(footsteps);
}

// A looping walk turning 15 bones, each through five keys.
std::string FifteenBoneController() {
  std::string curves;
  for (int bone = 0; bone < 15; ++bone) {
    // The swing grows with the bone: 10 and -10 for bone 0, 24 and -24 for bone 14. The first and
    // last keys both use `a`, so the loop closes without a jump.
    const std::string a = std::to_string(10 + bone), b = std::to_string(-10 - bone);
    if (!curves.empty()) curves += ",";
    // The path must match the object names given in BM_AnimatorsSampling15Bones.
    curves +=
        R"({"path": "Bone)" + std::to_string(bone) +
        R"(", "property": "rotation", "ease": "InOutSine", "relative": true, "keys": [[0, [)" + a +
        R"(, 0, 0]], [0.25, [0, 5, 0]], [0.5, [)" + b + R"(, 0, 0]], [0.75, [0, -5, 0]], [1, [)" +
        a + R"(, 0, 0]]]})";
  }
  return R"({"states": [{"name": "Walk", "clip": {"name": "walk", "length": 1, "loop": true,
    "curves": [)" +
         curves + "]}}]}";
}

void BM_AnimatorsSampling15Bones(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Error);
  hc::Engine engine;
  auto controller = hc::AnimatorController::Parse(FifteenBoneController(), "bench.json");
  const int animators = static_cast<int>(state.range(0));
  for (int i = 0; i < animators; ++i) {
    auto* g = hc::GameObject::Create("walker");
    hc::Transform* parent = g->transform();
    for (int bone = 0; bone < 15; ++bone)  // a chain, as limbs hang from one another
      parent =
          hc::GameObject::Create("Bone" + std::to_string(bone), bone % 5 ? parent : g->transform())
              ->transform();
    // Start offsets run from 0 to 0.99 for 100 walkers, within the clip's length of 1, so they
    // sample different moments of the walk.
    g->AddComponent<hc::Animator>(controller)->Play("Walk", 0.01f * i);
  }
  engine.Step(2);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.counters["animators"] = animators;
  state.counters["bones"] = 15.0 * animators;
}

}  // namespace

BENCHMARK(BM_AnimationFrame)->Args({0, 0})->Args({1000, 100})->Unit(benchmark::kMicrosecond);
// The run with 0 animators is the baseline to subtract; the other turns 1500 bones a frame.
BENCHMARK(BM_AnimatorsSampling15Bones)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
