// Loading the "Game" scene from its files, navigation mesh included, as the game does on entering
// the house: a fresh engine each time (so the mesh's cache is cold and Recast runs), and the same
// load again in a running engine (the mesh comes from the cache by the hash of its input).
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/GameComponents.h"

namespace {

void LoadHouse() {
  hc::LoadSceneFile(hc::AssetDirectory::Get() / "scenes/Game.json");
  if (!hc::NavMeshSystem::Get().EnsureMesh()) std::abort();
}

void BM_LoadGameCold(benchmark::State& state) {
  hc::RegisterGameComponents();
  for (auto _ : state) {
    hc::Engine engine;
    LoadHouse();
  }
}
BENCHMARK(BM_LoadGameCold)->Unit(benchmark::kMillisecond);

void BM_LoadGameCachedMesh(benchmark::State& state) {
  hc::RegisterGameComponents();
  hc::Engine engine;
  LoadHouse();
  for (auto _ : state) {
    state.PauseTiming();
    for (hc::GameObject* g : hc::SceneManager::GetActiveScene().GetRootGameObjects())
      hc::Object::DestroyImmediate(g);
    state.ResumeTiming();
    LoadHouse();
  }
}
BENCHMARK(BM_LoadGameCachedMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
