// The audio thread's cost: one device buffer of 512 stereo frames mixed from N voices, half of
// them resampled from 44.1 kHz (a budget of about 10.7 ms of sound at 48 kHz); with one of them a
// streamed music track, which decodes its blocks inside the mix.
// And loading the game's music: BM_MusicLoad/0 decodes the whole track (what loading did before
// music streamed), /1 is AudioClip::Decode, which keeps the track compressed and decodes its
// first block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioDecoders.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/AssetDirectory.h"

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

std::vector<uint8_t> MusicBytes() {
  std::ifstream in(hc::AssetDirectory::Get() / "sounds" / "BGM_Chapter1_CoolCat.ogg",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_MusicLoad(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MusicBytes();
  if (bytes.empty()) return state.SkipWithError("the music file cannot be read");
  size_t decoded = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      decoded = hc::audio::DecodeOgg(bytes).samples.size();
    } else {
      auto clip = hc::AudioClip::Decode("music", bytes, "music");
      decoded = clip ? clip->data().size() : 0;
    }
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["decoded_samples"] = static_cast<double>(decoded);
}
BENCHMARK(BM_MusicLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Eight voices with a looping streamed track among them, 512 frames a buffer.
void BM_MixWithStreamedMusic(benchmark::State& state) {
  hc::AudioMixer mixer(48000);
  auto music = hc::AudioClip::Decode("music", MusicBytes(), "music");
  if (!music) return state.SkipWithError("the music file cannot be read");
  std::vector<float> tone(2 * 44100, 0.05f);
  auto effect = hc::AudioClip::Create("effect", tone, 2, 44100);
  hc::VoiceSettings loop;
  loop.loop = true;
  mixer.Play(1, 1, music, loop);
  for (uint32_t v = 2; v <= 8; ++v) mixer.Play(v, v, effect, loop);
  std::vector<float> out(2 * 512);
  for (auto _ : state) mixer.Mix(out.data(), 512);
}
BENCHMARK(BM_MixWithStreamedMusic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
