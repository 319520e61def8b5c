// The cost of one frame with N live behaviours, each with an Update and a running routine that
// resumes every frame; and what ending routine owners costs: destroying N of them in one frame,
// and deactivating one object while N routines run elsewhere (which should not depend on N).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// Many routines waiting on one object, as a behaviour juggling timers does.
class Juggler : public hc::MonoBehaviour {
 public:
  int routines = 1;
  void Start() override {
    for (int i = 0; i < routines; ++i) StartCoroutine(Wait());
  }
  hc::Routine Wait() { co_await hc::WaitForSeconds(1000.f); }
};

// N objects with two waiting routines each, all destroyed in one frame: the frame that runs the
// deferred destroys, per owner.
void BM_DestroyRoutineOwners(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<hc::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine.reset();  // the previous round's teardown is not what is measured
    engine = std::make_unique<hc::Engine>();
    std::vector<hc::GameObject*> owners;
    owners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      hc::GameObject* g = hc::GameObject::Create("owner");
      g->AddComponent<Juggler>()->routines = 2;
      owners.push_back(g);
    }
    engine->Step(1);
    for (hc::GameObject* g : owners) hc::Destroy(g);
    state.ResumeTiming();
    engine->Frame(1.0 / 60.0);
  }
  engine.reset();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["owners"] = n;
}

// SetActive(false) and back on one object with one routine, while N other objects keep theirs.
void BM_DeactivateOneOwner(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) hc::GameObject::Create("other")->AddComponent<Juggler>();
  hc::GameObject* one = hc::GameObject::Create("one");
  auto* juggler = one->AddComponent<Juggler>();
  engine.Step(1);
  int sinceFrame = 0;
  for (auto _ : state) {
    one->SetActive(false);
    one->SetActive(true);
    juggler->StartCoroutine(juggler->Wait());
    // Ended routines are swept at the end of a frame; a frame now and then keeps them few.
    if (++sinceFrame == 256) {
      state.PauseTiming();
      engine.Frame(1.0 / 60.0);
      sinceFrame = 0;
      state.ResumeTiming();
    }
  }
  state.counters["other_routines"] = n;
}

}  // namespace

BENCHMARK(BM_DestroyRoutineOwners)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DeactivateOneOwner)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
