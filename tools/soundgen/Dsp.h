#pragma once

// Building blocks of the sound generator: buffers of float samples in [-1, 1], a seeded noise
// source, second-order filters, breakpoint curves and the WAV writer.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace hc::soundgen {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

// xorshift64*: every clip seeds its own, so one clip's sound never depends on the others.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float Uniform();  // [0, 1)
  float Bipolar() { return 2.0f * Uniform() - 1.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hiInclusive);

 private:
  uint64_t state_;
};

// Noise that wanders smoothly: a new random target every 1/rateHz seconds, eased towards.
class Drift {
 public:
  Drift(uint64_t seed, float rateHz, float sampleRate) : rng_(seed), step_(rateHz / sampleRate) {}
  float Next();  // in [-1, 1]

 private:
  Rng rng_;
  float step_;
  float phase_ = 1.0f;
  float from_ = 0.0f;
  float to_ = 0.0f;
};

// RBJ-cookbook biquad, transposed direct form II. Coefficients may be changed while running.
class Biquad {
 public:
  void LowPass(float sampleRate, float freq, float q);
  void HighPass(float sampleRate, float freq, float q);
  void BandPass(float sampleRate, float freq, float q);  // unity gain at the centre
  float Process(float x);

 private:
  void Set(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// A value over time, through (time, value) breakpoints with eased (cosine) segments; held flat
// before the first and after the last point.
class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<std::pair<float, float>> points) : points_(points) {}
  float At(float t) const;

 private:
  std::vector<std::pair<float, float>> points_;
};

inline int Samples(float seconds, int sampleRate) {
  return static_cast<int>(seconds * static_cast<float>(sampleRate) + 0.5f);
}

// exp(-t / tau), the decay of a struck or plucked thing.
float Decay(float t, float tau);
// A linear rise over `attack` seconds followed by a Decay with `tau`.
float Strike(float t, float attack, float tau);

// Adds src into dst starting at `at` seconds, growing dst when needed.
void MixAt(Buffer& dst, const Buffer& src, float at, float gain, int sampleRate);
// Scales so the loudest sample has magnitude `peak`; a silent buffer stays as it is.
void Normalize(Buffer& buffer, float peak);
float Peak(const Buffer& buffer);
// Linear fades at either end, so no clip starts or stops with a click.
void FadeEdges(Buffer& buffer, float fadeInSeconds, float fadeOutSeconds, int sampleRate);
// Removes any constant offset a filter bank may have left.
void RemoveDc(Buffer& buffer, int sampleRate);

// Writes 16-bit PCM; `interleaved` holds `channels` samples per frame. False when the file
// cannot be written.
bool WriteWav(const std::string& path, const Buffer& interleaved, int channels, int sampleRate);

}  // namespace hc::soundgen
