// What one preference write costs the game thread under a sustained write load: a game that saves
// a handful of values every frame for a while, on a real file in a temporary folder. The figures
// that matter are the tail (p99) and the worst write, since a single long write is a dropped
// frame; the journal's checkpoints are what used to make that tail.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {
namespace fs = std::filesystem;

void BM_PreferenceWriteUnderLoad(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  const fs::path dir = fs::temp_directory_path() / ("hc-prefbench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int writesPerFrame = 8;
  // Values of a few hundred bytes (a quest list, a serialized inventory) fill the journal fast.
  const std::string payload(static_cast<size_t>(state.range(0)), 'q');
  std::vector<double> micros;
  {
    auto store = hc::SqlitePreferenceStore::Open(dir / "prefs.sqlite");
    auto* sqlite = dynamic_cast<hc::SqlitePreferenceStore*>(store.get());
    int n = 0;
    for (auto _ : state) {
      for (int i = 0; i < writesPerFrame; ++i, ++n) {
        const std::string key = "key" + std::to_string(n % 512);
        const std::string value = payload + std::to_string(n);
        auto start = std::chrono::steady_clock::now();
        store->SetString(key, value);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
      }
      (void)sqlite;
    }
  }
  fs::remove_all(dir);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["writes"] = static_cast<double>(micros.size());
}

}  // namespace

BENCHMARK(BM_PreferenceWriteUnderLoad)
    ->Arg(64)
    ->Arg(1024)
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
