// One frame of the "Game" scene while a mini game runs, headless: the mouse hunt with its four
// mice wandering and asking for new paths, and the mole lover game with every mole tweening at
// once; and the same house frame with no mini game on, so that what the games add shows. Goal:
// each well under 0.5 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/anim/Tween.h"
#include "engine/core/Core.h"
#include "engine/core/Input.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/MoleLover/MoleMiniGame.h"
#include "game/Components/Object/Mouse/MouseMiniGame.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/GameComponents.h"

namespace {

using namespace hc;

MiniGame* HouseGame(Engine& engine, MiniGameType type) {
  RegisterGameComponents();
  InputDevice::SetScreen(1280, 720, 96);
  LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
  engine.Step(10);
  QuestManager* quests = QuestManager::InstanceIfExists();
  MiniGame* game = quests ? quests->listMiniGame[static_cast<size_t>(type)].Get() : nullptr;
  if (!game) std::abort();
  return game;
}

// The house as the games find it, nobody playing: the frame both games' figures build on.
void BM_HouseFrameWithoutMiniGame(benchmark::State& state) {
  Engine engine;
  const MiniGame* hunt = HouseGame(engine, MiniGameType::Mouse);
  for (auto _ : state) engine.Step();
  if (hunt->isPlaying) state.SkipWithError("a mini game started on its own");
}
BENCHMARK(BM_HouseFrameWithoutMiniGame)->Unit(benchmark::kMicrosecond);

void BM_MouseHuntFrame(benchmark::State& state) {
  Engine engine;
  MiniGame* hunt = HouseGame(engine, MiniGameType::Mouse);
  std::vector<MouseMiniGame*> mice;
  for (const Ref<MiniGameObject>& p : hunt->listMiniGameObject)
    if (auto* m = dynamic_cast<MouseMiniGame*>(p.Get())) mice.push_back(m);
  hunt->PlayWithTimeLimit();
  engine.Step();
  int repaths = 0;
  for (auto _ : state) {
    // Every tenth frame one mouse draws a new goal, so paths are asked for all the time.
    if (++repaths % 10 == 0) mice[static_cast<size_t>(repaths / 10) % mice.size()]->RandomTarget();
    engine.Step();
    if (!hunt->isPlaying) {
      state.PauseTiming();
      hunt->PlayWithTimeLimit();
      state.ResumeTiming();
    }
  }
  state.counters["mice"] = static_cast<double>(mice.size());
}
BENCHMARK(BM_MouseHuntFrame)->Unit(benchmark::kMicrosecond);

void BM_MoleGameFrame(benchmark::State& state) {
  Engine engine;
  MiniGame* game = HouseGame(engine, MiniGameType::MoleLover);
  std::vector<MoleMiniGame*> moles;
  for (const Ref<MiniGameObject>& p : game->listMiniGameObject)
    if (auto* m = dynamic_cast<MoleMiniGame*>(p.Get())) moles.push_back(m);
  game->PlayWithTimeLimit();
  engine.Step();
  int tweening = 0;
  for (auto _ : state) {
    // Every mole on its way: whichever has finished its move is sent up or down again.
    state.PauseTiming();
    tweening = 0;
    for (MoleMiniGame* m : moles) {
      if (Tween::TweensOf(m->transform()) == 0) m->canInteract ? m->ForceDown() : m->Up();
      tweening += Tween::TweensOf(m->transform()) > 0 ? 1 : 0;
    }
    state.ResumeTiming();
    engine.Step();
    if (!game->isPlaying) {
      state.PauseTiming();
      game->PlayWithTimeLimit();
      state.ResumeTiming();
    }
  }
  state.counters["tweening"] = tweening;
}
BENCHMARK(BM_MoleGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
