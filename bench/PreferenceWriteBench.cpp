// What one preference write costs the game thread under a sustained write load: a game that saves
// eight values every frame of a 60 Hz clock for ten seconds of real time, on a real file in a
// temporary folder, and polls the store once a frame as the shell does. The figures that matter
// are the tail (p99) and the worst write, since a single long write is a dropped frame; the
// journal's checkpoints on the game thread are what used to make that tail. One iteration is one
// frame; the time column includes the frame's sleep and means nothing here.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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
    auto frame = std::chrono::steady_clock::now();
    for (auto _ : state) {
      frame += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(frame);
      for (int i = 0; i < writesPerFrame; ++i, ++n) {
        const std::string key = "key" + std::to_string(n % 512);
        const std::string value = payload + std::to_string(n);
        auto start = std::chrono::steady_clock::now();
        store->SetString(key, value);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
      }
      if (sqlite) sqlite->Poll();  // once a frame, as the shell does
    }
  }
  fs::remove_all(dir);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["over_1ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
  state.counters["writes"] = static_cast<double>(micros.size());
}

}  // namespace

BENCHMARK(BM_PreferenceWriteUnderLoad)
    ->Arg(64)
    ->Arg(1024)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
