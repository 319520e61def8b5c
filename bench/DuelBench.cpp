// One frame of the attack-parrot duel: the duel's template alone, playing, with the parrot on
// its legs, a feather in flight and the cleaner steered by the keys every frame (the engine's
// whole frame: tweens, the trigger pair, the canvases). Goal: well under 0.5 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/core/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/ParrotAttack/AttackParrotMiniGame.h"
#include "game/GameComponents.h"

namespace {

void BM_DuelFrame(benchmark::State& state) {
  using namespace hc;
  Log::SetMinimumLevel(LogLevel::Error);
  Engine engine;
  RegisterGameComponents();
  PlayerPrefs::SetStore(std::make_unique<MemoryPreferenceStore>());
  InputDevice::SetScreen(1280, 720, 96);
  GameObject* root = LoadTemplate("minigames/attack_parrot");
  if (!root) std::abort();
  root->SetActive(true);
  auto* duel = root->GetComponent<AttackParrotMiniGame>();
  duel->OnPlayButtonClick();
  engine.Step(30);
  float sign = 1;
  int frame = 0;
  for (auto _ : state) {
    // Up and down and side to side across the box, so the cleaner always moves.
    if (++frame % 60 == 0) sign = -sign;
    InputDevice::SetAxis("Horizontal", sign);
    InputDevice::SetAxis("Vertical", -sign);
    engine.Step();
    // The duel goes on for as long as the benchmark runs.
    if (duel->playerHP < 3 || duel->parrotHP < 3) duel->ResetHP();
  }
  InputDevice::ClearAxis("Horizontal");
  InputDevice::ClearAxis("Vertical");
  PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_DuelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
