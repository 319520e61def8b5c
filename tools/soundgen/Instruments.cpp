/*
 * Synthesises single notes and hits into mono buffers, sample by sample. The plucked, blown, pad
 * and pulse-bass voices advance a phase and hand it to Harmonics with a weighting that sets their
 * timbre, the electric piano and vibraphone use a few sines, and the percussion is built from
 * noise, partials and thumps. Held notes get a buffer longer than the held time, so that Release
 * has room to fade them. No state outlives a call, and the noise seeds come from the velocity, so
 * equal arguments give equal sound.
 */
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "tools/soundgen/Strokes.h"

namespace hc::soundgen::band {

namespace {

constexpr int kSr = kMusicRate;
constexpr float kSrf = static_cast<float>(kMusicRate);
// This lies well below 22050 Hz, half the sample rate, above which a partial would fold back as a
// false lower tone.
constexpr float kTop = 16000.0f;  // no partial above this

Buffer Empty(float seconds) { return Buffer(static_cast<size_t>(Samples(seconds, kSr)), 0.0f); }

// Velocities are humanised per hit, so they make good per-hit noise seeds: two hits of one drum
// never share their noise, and a loop renders the same every time.
uint64_t SeedFrom(float velocity, uint64_t salt) {
  // The raw bits are used because converting the value itself to an integer would turn every
  // velocity below 1 into 0. The salt separates instruments struck at the same velocity.
  return std::bit_cast<uint32_t>(velocity) * 2654435761ull + salt;
}

// After the note is let go, its level falls away with time constant `tau`.
float Release(float t, float held, float tau) { return t < held ? 1.0f : Decay(t - held, tau); }

// Sum of harmonics 1..count of phase `theta` (radians) weighted by amp(k), by the recurrence
// sin((k+1)x) = 2cos(x)sin(kx) - sin((k-1)x).
template <typename Amp>
float Harmonics(double theta, int count, Amp amp) {
  // One cosine and one sine serve the whole sum, however many harmonics there are. Doubles keep
  // the rounding error of the repeated steps small.
  const double twoCos = 2.0 * std::cos(theta);
  // The recurrence starts from sin(0) and sin(x), so its first step gives 2cos(x)sin(x), which is
  // sin(2x).
  double prev = 0.0, s = std::sin(theta), sum = 0.0;
  for (int k = 1; k <= count; ++k) {
    sum += amp(k) * s;
    const double next = twoCos * s - prev;
    prev = s;
    s = next;
  }
  return static_cast<float>(sum);
}

// The highest harmonic that stays at or below `top`: 440 Hz with the default gives 16000 / 440,
// cut down to 36. A pitch under 1 Hz counts as 1 to avoid dividing by zero, and the fundamental is
// kept even when it lies above `top`.
int HarmonicCount(float hz, float top = kTop) {
  return std::max(1, static_cast<int>(top / std::max(hz, 1.0f)));
}

// A string plucked at `position` along its length: harmonic k starts at sin(pi k p)/k and the
// higher ones die sooner.
Buffer Plucked(float hz, float seconds, float velocity, float position, float tau, float held,
               float bright) {
  Buffer out = Empty(seconds);
  const int count = HarmonicCount(hz, std::min(kTop, bright));
  // Slot 0 stays unused so that harmonic k sits at index k.
  std::vector<float> start(static_cast<size_t>(count) + 1), rate(static_cast<size_t>(count) + 1);
  for (int k = 1; k <= count; ++k) {
    const float fk = static_cast<float>(k);
    // A harmonic with a node at the plucking point is silent: at position 0.12 that is the 25th,
    // since 25 * 0.12 = 3. The power 1.1 makes the tone slightly darker than a plain 1/k.
    start[static_cast<size_t>(k)] = std::fabs(std::sin(kPi * fk * position)) / std::pow(fk, 1.1f);
    // Decay per second: the fundamental dies with `tau`, the third harmonic twice as fast, since 1
    // + 0.5 * 2 = 2.
    rate[static_cast<size_t>(k)] = (1.0f + 0.5f * (fk - 1.0f)) / tau;
  }
  // Counted in cycles and summed step by step, because the pitch changes during the note and hz *
  // t would not follow the glide.
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    // The string is pulled sharp by the pluck and settles.
    phase += hz * (1.0f + 0.004f * Decay(t, 0.03f)) / kSrf;
    const double theta = 6.283185307179586 * (phase - std::floor(phase));
    const float v = Harmonics(theta, count, [&](int k) {
      return start[static_cast<size_t>(k)] * std::exp(-rate[static_cast<size_t>(k)] * t);
    });
    // The 3 ms ramp keeps the onset from clicking; Release takes over once `held` has passed.
    out[i] = velocity * std::min(1.0f, t / 0.003f) * Release(t, held, 0.05f) * v;
  }
  return out;
}

// Metal: square waves at unrelated frequencies, the classic drum-machine cymbal.
float Metallic(float t) {
  static constexpr float kFreqs[] = {205.3f, 284.4f, 369.6f, 540.0f, 800.0f, 1047.0f};
  float sum = 0.0f;
  // The sign of each sine makes the square wave. The factor 3.1 lifts the set to about 636 to 3246
  // Hz, and later division by six keeps the sum in [-1, 1].
  for (float f : kFreqs) sum += std::sin(kTwoPi * f * 3.1f * t) >= 0.0f ? 1.0f : -1.0f;
  return sum / 6.0f;
}

// Shared by Ride and HiHat, which differ in cut-off, decay, length and salt. The two high-passes
// run in series for a steeper slope, and each needs its own object because a Biquad remembers past
// samples.
Buffer Cymbal(float velocity, float highPass, float tau, float seconds, uint64_t salt) {
  Buffer out = Empty(seconds);
  Rng rng(SeedFrom(velocity, salt));
  Biquad hp1, hp2;
  hp1.HighPass(kSrf, highPass, 0.7f);
  hp2.HighPass(kSrf, highPass, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    const float raw = 0.7f * Metallic(t) + 0.5f * rng.Bipolar();
    out[i] = velocity * Strike(t, 0.0005f, tau) * hp2.Process(hp1.Process(raw));
  }
  // The exponential decay has not reached zero where the buffer stops, so the last 10 ms are
  // faded.
  FadeEdges(out, 0.0f, 0.01f, kSr);
  return out;
}

}  // namespace

// The extra half second is about six release time constants, which leaves roughly 0.002 of the
// level at the end (exp(-6.25)).
Buffer Rhodes(float hz, float seconds, float velocity) {
  // Two-operator FM: the bell-like bite of the tine fades into a round tone.
  Buffer out = Empty(seconds + 0.5f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    // Harder notes start brighter: at velocity 0.5 the index begins at 0.6 + 0.7 + 0.25 = 1.55 and
    // settles towards 0.25.
    const float index = (0.6f + 1.4f * velocity) * Decay(t, 0.25f) + 0.25f;
    const float mod = std::sin(kTwoPi * hz * t);
    float v = std::sin(kTwoPi * hz * t + index * mod);
    if (4.0f * hz < kTop)
      v += 0.15f * velocity * std::sin(kTwoPi * 4.0f * hz * t) * Decay(t, 0.03f);
    out[i] = velocity * Strike(t, 0.003f, 1.6f) * Release(t, seconds, 0.08f) * v;
  }
  return out;
}

// Sines at 1, 4 and 10 times the pitch, the upper ones dying much sooner. The buffer stops at 3
// seconds, so a note held longer than 1.8 seconds gets less than the full 1.2 seconds of ring.
Buffer Vibraphone(float hz, float seconds, float velocity) {
  const float ring = std::min(seconds + 1.2f, 3.0f);
  Buffer out = Empty(ring);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    float v = std::sin(kTwoPi * hz * t) * Decay(t, 1.8f);
    if (4.0f * hz < kTop) v += 0.25f * std::sin(kTwoPi * 4.0f * hz * t) * Decay(t, 0.25f);
    if (10.0f * hz < kTop) v += 0.08f * std::sin(kTwoPi * 10.0f * hz * t) * Decay(t, 0.06f);
    // The level swings between 0.75 and 1 five times a second.
    const float motor = 1.0f - 0.25f * (0.5f + 0.5f * std::sin(kTwoPi * 5.0f * t));
    out[i] = velocity * motor * std::min(1.0f, t / 0.002f) * Release(t, seconds + 0.3f, 0.15f) * v;
  }
  return out;
}

Buffer UprightBass(float hz, float seconds, float velocity) {
  Buffer out = Plucked(hz, seconds + 0.15f, velocity, 0.18f, 0.9f, seconds, 4000.0f);
  // Every voice with noise has its own salt, from 11 here to 29 in Tom; a new voice needs an
  // unused one to keep its noise different at equal velocity.
  Rng rng(SeedFrom(velocity, 11));
  AddNoiseBurst(out, rng, 0.0f, 0.01f, {Band::Kind::kLow, 900, 0.7f}, 0.3f * velocity, 0.0005f,
                0.003f, kSr);
  return out;
}

Buffer Pizzicato(float hz, float velocity) {
  // `held` equals the buffer length, so Release never acts and the string simply dies away by
  // itself.
  Buffer out = Plucked(hz, 0.9f, velocity, 0.12f, 0.35f, 0.9f, 9000.0f);
  // The wooden body: a warm resonance and a little snap of the finger.
  Biquad body;
  body.BandPass(kSrf, 480, 1.2f);
  for (float& s : out) s += 0.6f * body.Process(s);
  Rng rng(SeedFrom(velocity, 12));
  AddNoiseBurst(out, rng, 0.0f, 0.006f, {Band::Kind::kBand, 2500, 1.0f}, 0.15f * velocity, 0.0003f,
                0.0015f, kSr);
  // After 0.9 seconds the fundamental still has about 8 percent of its level (exp(-0.9 / 0.35)),
  // so the cut needs a fade.
  FadeEdges(out, 0.0f, 0.05f, kSr);
  return out;
}

Buffer Clarinet(float hz, float seconds, float velocity) {
  Buffer out = Empty(seconds + 0.15f);
  Rng rng(SeedFrom(velocity, 13));
  Biquad breathBand;
  breathBand.BandPass(kSrf, 2000, 1.0f);
  const int count = HarmonicCount(hz, 8000.0f);
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    // Vibrato arrives only on held notes, as a player's would.
    const float vibrato =
        std::clamp((t - 0.25f) / 0.3f, 0.0f, 1.0f) * 0.007f * std::sin(kTwoPi * 5.0f * t);
    // Vibrato acts through the phase step: it begins at 0.25 s and reaches its full 0.7 percent
    // either way at 0.55 s.
    phase += hz * (1.0f + vibrato) / kSrf;
    const double theta = 6.283185307179586 * (phase - std::floor(phase));
    const float tone = Harmonics(theta, count, [hz](int k) {
      const float fk = static_cast<float>(k);
      const float odd = (k % 2 == 1) ? 1.0f : 0.12f;  // the closed tube favours odd harmonics
      // The exponential depends on the harmonic's own frequency, so low notes keep more audible
      // harmonics than high ones.
      return odd / fk * std::exp(-fk * hz / 3500.0f);
    });
    const float level = std::min(1.0f, t / 0.05f) * Release(t, seconds, 0.06f);
    // The breath noise sits under the same level as the tone, so both start and stop together.
    out[i] = velocity * level * (tone + 0.06f * breathBand.Process(rng.Bipolar()));
  }
  return out;
}

Buffer StringPad(float hz, float seconds, float velocity) {
  Buffer out = Empty(seconds + 0.9f);
  const float detune[] = {-0.004f, 0.0f, 0.004f};  // about seven cents either side
  // Counted for a pitch 1 percent higher, so the voice tuned 0.4 percent sharp also stays below
  // 6000 Hz with the shared count.
  const int count = HarmonicCount(hz * 1.01f, 6000.0f);
  // Different starting phases keep the three voices from peaking together at the onset.
  double phases[3] = {0.0, 0.31, 0.67};
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    float v = 0.0f;
    for (int voice = 0; voice < 3; ++voice) {
      phases[voice] += hz * (1.0f + detune[voice]) / kSrf;
      const double theta = 6.283185307179586 * (phases[voice] - std::floor(phases[voice]));
      v += Harmonics(theta, count, [hz](int k) {
        const float fk = static_cast<float>(k);
        return std::exp(-fk * hz / 2200.0f) / fk;
      });
    }
    const float tremolo = 1.0f - 0.2f * (0.5f + 0.5f * std::sin(kTwoPi * 6.5f * t));
    // A note held for less than half a second is released before the swell reaches full level.
    const float swell = std::min(1.0f, t / 0.5f);
    out[i] = velocity * tremolo * swell * Release(t, seconds, 0.35f) * v / 3.0f;
  }
  return out;
}

Buffer PulseBass(float hz, float seconds, float velocity) {
  Buffer out = Empty(seconds + 0.05f);
  const int count = HarmonicCount(hz, 5000.0f);
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    phase += hz / kSrf;
    const double theta = 6.283185307179586 * (phase - std::floor(phase));
    // A filter that opens at the pluck and closes quickly.
    const float cutoff = 300.0f + 1500.0f * velocity * Decay(t, 0.08f);
    const float v = Harmonics(theta, count, [hz, cutoff](int k) {
      const float fk = static_cast<float>(k);
      const float r = fk * hz / cutoff;
      // The 1/k of a sawtooth times the response of a second-order low-pass, worked out per
      // harmonic: one lying at the cut-off drops to about 0.71. No filter state is needed.
      return 1.0f / (fk * std::sqrt(1.0f + r * r * r * r));
    });
    out[i] = velocity * std::min(1.0f, t / 0.003f) * Release(t, seconds, 0.02f) * v;
  }
  return out;
}

Buffer MusicBox(float hz, float velocity) {
  Buffer out = Empty(2.5f);
  AddPartial(out, 0.0f, hz, velocity, 1.2f, kSr);
  AddPartial(out, 0.0f, hz * 2.0f, 0.2f * velocity, 0.6f, kSr);
  AddPartial(out, 0.0f, hz * 4.1f, 0.1f * velocity, 0.2f, kSr);
  AddPartial(out, 0.0f, hz * 7.6f, 0.05f * velocity, 0.08f, kSr);
  // Sets the length back to exactly 2.5 seconds, whatever the partials left, before the fade: the
  // fade must land on the final end.
  out.resize(static_cast<size_t>(Samples(2.5f, kSr)));
  FadeEdges(out, 0.0f, 0.2f, kSr);
  return out;
}

Buffer Kick(float velocity) {
  Buffer out = Empty(0.8f);
  AddThump(out, 0.0f, 110, 45, 0.04f, velocity, 0.22f, kSr);
  Rng rng(SeedFrom(velocity, 21));
  AddNoiseBurst(out, rng, 0.0f, 0.006f, {Band::Kind::kLow, 3000, 0.7f}, 0.3f * velocity, 0.0002f,
                0.002f, kSr);
  out.resize(static_cast<size_t>(Samples(0.8f, kSr)));
  FadeEdges(out, 0.0f, 0.05f, kSr);
  return out;
}

Buffer BrushTap(float velocity) {
  Buffer out = Empty(0.4f);
  Rng rng(SeedFrom(velocity, 22));
  AddNoiseBurst(out, rng, 0.0f, 0.3f, {Band::Kind::kBand, 2500, 0.7f}, velocity, 0.002f, 0.05f,
                kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.4f, {Band::Kind::kHigh, 5000, 0.7f}, 0.3f * velocity, 0.004f,
                0.12f, kSr);
  return out;
}

Buffer BrushSwish(float seconds, float velocity) {
  Buffer out = Empty(seconds);
  Rng rng(SeedFrom(velocity, 23));
  Biquad band;
  band.BandPass(kSrf, 3500, 0.6f);
  for (size_t i = 0; i < out.size(); ++i) {
    // `u` runs from 0 to just under 1, so the half sine starts at zero and returns close to it,
    // and no edge fades are needed. An empty buffer never reaches the division.
    const float u = static_cast<float>(i) / static_cast<float>(out.size());
    out[i] = velocity * std::sin(kPi * u) * band.Process(rng.Bipolar());
  }
  return out;
}

Buffer Ride(float velocity) {
  Buffer out = Cymbal(velocity, 5000, 0.5f, 1.6f, 24);
  // The ping of the stick on the bow.
  AddPartial(out, 0.0f, 3150, 0.25f * velocity, 0.4f, kSr);
  AddPartial(out, 0.0f, 4730, 0.12f * velocity, 0.25f, kSr);
  // Cymbal has already faded its own end, but the pings came later, so the length is fixed and the
  // end faded once more.
  out.resize(static_cast<size_t>(Samples(1.6f, kSr)));
  FadeEdges(out, 0.0f, 0.1f, kSr);
  return out;
}

Buffer HiHat(float velocity) { return Cymbal(velocity, 7000, 0.03f, 0.2f, 25); }

Buffer Shaker(float velocity) {
  Buffer out = Empty(0.15f);
  Rng rng(SeedFrom(velocity, 26));
  AddNoiseBurst(out, rng, 0.0f, 0.15f, {Band::Kind::kBand, 6500, 1.0f}, velocity, 0.01f, 0.035f,
                kSr);
  return out;
}

Buffer Snap(float velocity) {
  Buffer out = Empty(0.25f);
  Rng rng(SeedFrom(velocity, 27));
  AddNoiseBurst(out, rng, 0.0f, 0.08f, {Band::Kind::kBand, 1800, 1.2f}, velocity, 0.0005f, 0.012f,
                kSr);
  AddPartial(out, 0.0f, 2200, 0.3f * velocity, 0.01f, kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.25f, {Band::Kind::kBand, 1200, 0.7f}, 0.1f * velocity, 0.003f,
                0.05f, kSr);
  return out;
}

Buffer WoodBlock(float hz, float velocity) {
  Buffer out = Empty(0.3f);
  AddPartial(out, 0.0f, hz, velocity, 0.04f, kSr);
  // The ratio 2.7 is not a whole number, which makes this a knock more than a clear note.
  AddPartial(out, 0.0f, hz * 2.7f, 0.4f * velocity, 0.015f, kSr);
  Rng rng(SeedFrom(velocity, 28));
  AddNoiseBurst(out, rng, 0.0f, 0.004f, {Band::Kind::kHigh, 3000, 0.7f}, 0.3f * velocity, 0.0001f,
                0.001f, kSr);
  return out;
}

Buffer Tom(float hz, float velocity) {
  Buffer out = Empty(1.2f);
  AddThump(out, 0.0f, hz * 1.3f, hz, 0.05f, velocity, 0.25f, kSr);
  Rng rng(SeedFrom(velocity, 29));
  AddNoiseBurst(out, rng, 0.0f, 0.1f, {Band::Kind::kLow, 1200, 0.7f}, 0.25f * velocity, 0.001f,
                0.02f, kSr);
  // Same order as in Kick: fix the length first, then fade the end that remains.
  out.resize(static_cast<size_t>(Samples(1.2f, kSr)));
  FadeEdges(out, 0.0f, 0.1f, kSr);
  return out;
}

}  // namespace hc::soundgen::band
