// One frame of the "Game" scene with Doduze chasing the cat: the house, its props and the HUD,
// the cat under control, and Doduze asking for a new path to it every 0.1 s of game time. The
// frame advances the engine's 60 fps clock, so every sixth frame carries a re-path. Goal: well
// under 0.5 ms a frame on one core, headless.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/core/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/Player.h"
#include "game/GameComponents.h"

namespace {

using namespace hc;

void BM_DoduzeChaseFrame(benchmark::State& state) {
  Engine engine;
  RegisterGameComponents();
  InputDevice::SetScreen(1280, 720, 96);
  LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
  GameManager* game = GameManager::Instance();
  GameObject* her = game->doduze.Get();
  Player* cat = game->player.Get();
  if (!her || !cat) std::abort();
  her->transform()->SetPosition({2.0f, 0, 1.5f});  // the living room; the cat is in the hall
  her->SetActive(true);
  engine.Step(10);
  Doduze* doduze = her->GetComponent<Doduze>();
  doduze->Angry();
  engine.Advance(1.6);
  if (!doduze->chasingPlayer) std::abort();
  const int props = static_cast<int>(FindObjectsOfType<LoadableObject>().size());
  float sign = 1;
  for (auto _ : state) {
    // The cat paces back and forth, out of her reach.
    InputDevice::SetAxis("Horizontal", sign);
    engine.Step();
    if (doduze->agent->remainingDistance() < 1.5f) {
      state.PauseTiming();
      her->transform()->SetPosition({2.0f, 0, 1.5f});
      state.ResumeTiming();
    }
    sign = -sign;
  }
  InputDevice::ClearAxis("Horizontal");
  if (!doduze->chasingPlayer) std::abort();
  state.counters["props"] = props;
}
BENCHMARK(BM_DoduzeChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
