// What a breakable costs the house's load: one template built from its file, its pieces cut from
// its model on wake (or taken from the cut an earlier copy made), and then removed again.

#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/BreakPieces.h"
#include "game/GameComponents.h"

namespace {

void BM_LoadBreakable(benchmark::State& state, const char* name) {
  hc::Engine engine;
  hc::RegisterGameComponents();
  for (auto _ : state) {
    hc::GameObject* g = hc::LoadTemplate(name);
    benchmark::DoNotOptimize(g);
    hc::Object::DestroyImmediate(g);
  }
}
// The one with the most pieces and shapes, and two of the commonest.
BENCHMARK_CAPTURE(BM_LoadBreakable, piggy_bank, "props/piggy_bank")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadBreakable, vase, "props/vase")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadBreakable, plate, "props/plate")->Unit(benchmark::kMicrosecond);
// An object without pieces, for the share the cut takes.
BENCHMARK_CAPTURE(BM_LoadBreakable, book, "props/book")->Unit(benchmark::kMicrosecond);

// The first cut of a kind of breakable (later copies reuse it): a new seed each time.
void BM_FirstCut(benchmark::State& state, const char* name) {
  hc::Engine engine;
  hc::RegisterGameComponents();
  hc::GameObject* g = hc::LoadTemplate(name);
  auto* pieces = g->transform()->GetChild(0)->gameObject()->GetComponent<hc::BreakPieces>();
  int seed = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    while (pieces->transform()->childCount() > 0)
      hc::Object::DestroyImmediate(pieces->transform()->GetChild(0)->gameObject());
    pieces->seed = ++seed;
    state.ResumeTiming();
    pieces->Build();
  }
  hc::Object::DestroyImmediate(g);
}
BENCHMARK_CAPTURE(BM_FirstCut, piggy_bank, "props/piggy_bank")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstCut, vase, "props/vase")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstCut, plate, "props/plate")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
