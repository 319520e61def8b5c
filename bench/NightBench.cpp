// One frame of the Zude Ruzev night in the "Game" scene: the house, its props and the HUD, and
// both burglars on their way with a fresh path and a re-laid arrow trail every 0.2 s of game time
// (at 60 fps, every twelfth frame carries both re-paths). The arrows come from the pool: once it
// has warmed up no object is made or destroyed per re-path, which the "objectsMade" counter shows
// (scene objects after the run minus before it). The night is given no end, and a delivered item
// is put back, untimed, so the burglars keep walking. Goal: well under 0.5 ms a frame on one core,
// headless.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Input.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Core/ItemPoolManager.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace {

using namespace hc;

void BM_NightFrame(benchmark::State& state) {
  Engine engine;
  RegisterGameComponents();
  InputDevice::SetScreen(1280, 720, 96);
  Prefs::CURRENT_MAIN_QUEST(2);
  LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
  engine.Step();
  QuestManager* qm = QuestManager::Instance();
  MiniGame* night = qm->listMiniGame.size() > 3 ? qm->listMiniGame[3].Get() : nullptr;
  if (!night) std::abort();
  auto* thieves = dynamic_cast<Thieves*>(night->listMiniGameObject.at(0).Get());
  if (!thieves) std::abort();
  Thief* fat = thieves->thief1.Get();
  Thief* slim = thieves->thief2.Get();
  // A night without an end, so the burglars go on walking; an item that reaches the door is put
  // back where it stood, untimed, so there is always something to fetch.
  night->PlayWithTimeLimit("ZudeRuzev", 1000000, -1);
  std::vector<std::pair<Stuff*, Vector3>> home;
  for (const Ref<Stuff>& s : thieves->listStuff)
    home.emplace_back(s.Get(), s->transform()->position());
  auto putBack = [&] {
    for (auto& [stuff, at] : home) {
      if (!stuff->IsStealed) continue;
      stuff->transform()->SetParent(stuff->defaultParent.Get(), true);
      stuff->transform()->SetPosition(at);
      stuff->IsStealed = stuff->IsTargeted = false;
      stuff->gameObject()->SetActive(true);
      stuff->SetActiveGravity(true);
    }
  };
  Transform* pool = fat->navPathArrowGen->transform();
  auto arrowsMadeSoFar = [&] {
    return pool->childCount() - 1;  // every arrow lives under the pool, with the template
  };
  // The pool warms up over the first routes from the street through the house: it has warmed up
  // once it has not grown for four minutes of game time (every item fetched more than once).
  int grownAt = 0, size = arrowsMadeSoFar();
  for (int i = 0; i - grownAt < 60 * 240 && i < 60 * 3600; ++i) {
    engine.Step();
    putBack();
    if (arrowsMadeSoFar() != size) size = arrowsMadeSoFar(), grownAt = i;
  }
  const size_t before = FindObjectsOfType<Transform>(true).size();
  const int arrowsBefore = arrowsMadeSoFar();
  size_t arrows = 0, frames = 0;
  for (auto _ : state) {
    engine.Step();
    state.PauseTiming();
    putBack();
    state.ResumeTiming();
    arrows += fat->listArrow.size() + slim->listArrow.size();
    ++frames;
    if (!night->isPlaying) {
      state.SkipWithError("the night ended during the run");
      break;
    }
  }
  const long made =
      static_cast<long>(FindObjectsOfType<Transform>(true).size()) - static_cast<long>(before);
  state.counters["objectsMade"] = static_cast<double>(made);
  state.counters["arrowsMade"] = arrowsMadeSoFar() - arrowsBefore;
  state.counters["arrowsPooled"] = arrowsBefore;
  state.counters["arrowsLaid"] = frames ? static_cast<double>(arrows) / frames : 0;
  std::printf("night frame: %ld objects made or destroyed after the pool warmed up\n", made);
}
BENCHMARK(BM_NightFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
