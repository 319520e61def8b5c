// The audio thread's cost: one device buffer of 512 stereo frames mixed from N voices, half of
// them resampled from 44.1 kHz (a budget of about 10.7 ms of sound at 48 kHz).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

void BM_Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  hc::AudioMixer mixer(48000);
  std::vector<float> tone(2 * 44100);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(0.01f * static_cast<float>(i));
  auto stereo = hc::AudioClip::Create("stereo", tone, 2, 44100);
  auto mono = hc::AudioClip::Create("mono", tone, 1, 48000);
  for (int v = 0; v < voices; ++v)
    mixer.Play(static_cast<uint32_t>(v + 1), static_cast<uint64_t>(v + 1), v % 2 ? stereo : mono,
               {.volume = 0.5f, .pitch = 1.f, .mute = false, .loop = true});
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512 * voices);
  state.counters["voices"] = voices;
}
BENCHMARK(BM_Mix)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
