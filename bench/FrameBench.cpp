// The cost of one frame with N live behaviours, each with an Update and a running routine that
// resumes every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

namespace {

class Busy : public hc::MonoBehaviour {
 public:
  float total = 0;
  void Start() override { StartCoroutine(Tick()); }
  void Update() override { total += hc::Time::deltaTime; }
  hc::Routine Tick() {
    for (;;) {
      total += 1;
      co_await hc::WaitForNextFrame();
    }
  }
};

void BM_Frame(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) hc::GameObject::Create("busy")->AddComponent<Busy>();
  engine.Step(1);  // every Start has run and every routine is waiting
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["behaviours"] = n;
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
