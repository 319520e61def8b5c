/*
 * Synthesizes wordless voices one sample at a time. Speak advances the pitch phase, sums harmonics
 * weighted by the vocal tract's gain, adds noise filtered through the lower formants, then applies
 * loudness and flutter. SpeakSyllables turns each syllable into its own VoiceShape, renders it
 * through Speak, and mixes the result and any onset noise into one utterance. Randomness is seeded
 * from the shape, and the seeds advance in syllable order.
 */
#include "tools/soundgen/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hc::soundgen {

namespace {

constexpr std::array<float, 4> kBandwidths{90, 110, 170, 250};  // Hz, adult tract
constexpr std::array<float, 4> kFormantGains{1.0f, 0.75f, 0.45f, 0.25f};
constexpr float kFloor = 0.03f;  // keeps harmonics between formants faintly audible

// Keys must be in ascending time. Before the first and after the last the end vowel holds, and no
// keys at all gives kUh. Two keys at the same time make a jump: the earlier applies up to that
// moment, the later just after it.
Formants VowelAt(const std::vector<std::pair<float, Formants>>& keys, float t) {
  if (keys.empty()) return vowel::kUh;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      const auto& [t0, a] = keys[i - 1];
      const auto& [t1, b] = keys[i];
      const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
      // The cosine ease flattens the glide at both keys, so formants start and stop moving gently:
      // a quarter of the way through, only about 15 percent of the change is done.
      const float e = 0.5f - 0.5f * std::cos(kPi * u);
      auto mix = [e](float x, float y) { return x + (y - x) * e; };
      return {mix(a.f1, b.f1), mix(a.f2, b.f2), mix(a.f3, b.f3), mix(a.f4, b.f4)};
    }
  }
  return keys.back().second;
}

std::array<float, 4> Scaled(const Formants& f, float scale) {
  return {f.f1 * scale, f.f2 * scale, f.f3 * scale, f.f4 * scale};
}

// The tract's gain at frequency `hz`: a sum of resonance peaks over a small floor.
// Above the fourth formant the tract passes little: the peaks fall off steeply there.
float TractGain(float hz, const std::array<float, 4>& freqs, const std::array<float, 4>& widths) {
  float gain = kFloor;
  for (size_t j = 0; j < freqs.size(); ++j) {
    // x is the distance from the peak in half bandwidths. For a 730 Hz formant 90 Hz wide, 775 Hz
    // gives x = 1 and a peak at 0.71 of its height.
    const float x = (hz - freqs[j]) / (0.5f * widths[j]);
    gain += kFormantGains[j] / std::sqrt(1.0f + x * x);
  }
  const float above = hz / (1.2f * freqs[3]);
  return gain / (1.0f + above * above * above * above);
}

}  // namespace

Buffer Speak(const VoiceShape& shape, int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  const int n = Samples(shape.seconds, sampleRate);
  Buffer out(static_cast<size_t>(n), 0.0f);
  Rng noise(shape.seed);
  Drift wander(shape.seed + 1, 3.0f, sr);
  Drift wobble(shape.seed + 2, shape.flutterHz, sr);
  std::array<Biquad, 3> breathBands;
  const float nyquistGuard = 0.42f * sr;
  double phase = 0.0;  // in cycles of the fundamental

  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    const float cents = shape.vibratoCents * std::sin(kTwoPi * shape.vibratoHz * t) +
                        shape.wanderCents * wander.Next();
    // The 30 Hz floor also bounds the harmonic loop below, which would never reach its limit at a
    // pitch of zero. Cents are hundredths of a semitone, so 1200 double the pitch.
    const float f0 = std::max(30.0f, shape.pitch.At(t)) * std::exp2(cents / 1200.0f);
    phase += static_cast<double>(f0 / sr);

    const auto freqs = Scaled(VowelAt(shape.vowels, t), shape.tractScale);
    std::array<float, 4> widths{};
    for (size_t j = 0; j < widths.size(); ++j) {
      // Widths grow more slowly than the formants: a tractScale of 1.44 widens them by 1.2. Both
      // factors must be positive, because the widths are divisors in TractGain and in the breath
      // filters.
      widths[j] = kBandwidths[j] * shape.bandwidth * std::sqrt(shape.tractScale);
    }

    // Harmonics by the Chebyshev recurrence sin((k+1)x) = 2cos(x)sin(kx) - sin((k-1)x).
    const double theta = 2.0 * 3.14159265358979 * (phase - std::floor(phase));
    const double twoCos = 2.0 * std::cos(theta);
    // The recurrence starts from sin(0) and sin(theta) and must step for every k, so a harmonic
    // cannot be skipped without advancing sPrev and s. Doubles keep rounding errors small over
    // hundreds of steps.
    double sPrev = 0.0, s = std::sin(theta);
    float voiced = 0.0f;
    for (int k = 1;; ++k) {
      const float hz = f0 * static_cast<float>(k);
      if (hz >= nyquistGuard) break;
      // Harmonics fade out as they near the top so a rising glide never clicks.
      const float edge = std::clamp((nyquistGuard - hz) / (0.06f * sr), 0.0f, 1.0f);
      const float amp = std::pow(static_cast<float>(k), -shape.tilt) * TractGain(hz, freqs, widths);
      voiced += edge * amp * static_cast<float>(s);
      const double next = twoCos * s - sPrev;
      sPrev = s;
      s = next;
    }

    // Period doubling: every other cycle a little weaker, heard as a rasp below the pitch.
    if (shape.creak > 0.0f) {
      // The cosine takes two cycles to repeat, which is why phase is accumulated without wrapping
      // at 1. At creak 1 the gain swings between 0.1 and 1.
      const float half = std::cos(static_cast<float>(kPi * std::fmod(phase, 2.0)));
      voiced *= 1.0f - shape.creak * 0.45f * (1.0f + half);
    }

    if (i % 32 == 0) {
      for (size_t j = 0; j < breathBands.size(); ++j) {
        breathBands[j].BandPass(sr, freqs[j], freqs[j] / widths[j]);
      }
    }
    const float white = noise.Bipolar();
    float breath = 0.0f;
    for (size_t j = 0; j < breathBands.size(); ++j) {
      breath += kFormantGains[j] * breathBands[j].Process(white);
    }

    float level = std::max(0.0f, shape.loudness.At(t));
    level *= 1.0f - shape.flutter.At(t) * (0.5f + 0.5f * wobble.Next());
    // Breath trades against voice: a share of 0.05 gives 0.95 of the harmonics and 0.2 of the
    // filtered noise.
    out[static_cast<size_t>(i)] =
        level * ((1.0f - shape.breath) * voiced + shape.breath * 4.0f * breath);
  }
  RemoveDc(out, sampleRate);
  return out;
}

namespace {

// Returns the noise at full level, leaving the caller to scale and place it. A hiss swells and
// fades as half a sine over its length and ignores tau; the other onsets decay.
Buffer OnsetNoise(Onset onset, const Formants& next, float tractScale, uint64_t seed,
                  int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  float seconds = 0.0f, centre = 0.0f, q = 1.0f, tau = 0.0f;
  switch (onset) {
    case Onset::kNone:
      return {};
    case Onset::kBreath:  // "h": breath shaped like the vowel that follows
      seconds = 0.07f, centre = next.f2 * tractScale, q = 1.2f, tau = 0.05f;
      break;
    case Onset::kPlosive:  // "t", "k": a short burst
      seconds = 0.025f, centre = 2600.0f * tractScale, q = 0.8f, tau = 0.006f;
      break;
    case Onset::kHiss:  // "sh"
      seconds = 0.09f, centre = 2800.0f * tractScale, q = 2.0f, tau = 1.0f;
      break;
  }
  Rng rng(seed);
  Biquad band;
  band.BandPass(sr, centre, q);
  const int n = Samples(seconds, sampleRate);
  Buffer out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    const float rise = std::min(1.0f, t / 0.008f);
    const float fall = onset == Onset::kHiss ? std::sin(kPi * t / seconds) : Decay(t, tau);
    out[static_cast<size_t>(i)] = band.Process(rng.Bipolar()) * rise * fall;
  }
  return out;
}

// How far the noise starts ahead of the vowel. These are 5 to 10 ms shorter than the lengths in
// OnsetNoise, so the noise overlaps the vowel's start; change the two together.
float OnsetLength(Onset onset) {
  switch (onset) {
    case Onset::kBreath:
      return 0.06f;
    case Onset::kPlosive:
      return 0.02f;
    case Onset::kHiss:
      return 0.08f;
    case Onset::kNone:
      break;
  }
  return 0.0f;
}

}  // namespace

Buffer SpeakSyllables(const std::vector<Syllable>& syllables, const VoiceShape& voice,
                      int sampleRate) {
  Buffer out;
  // Each syllable takes a new seed and each onset another, so adding an onset changes the noise of
  // later syllables.
  uint64_t seed = voice.seed;
  for (const Syllable& syl : syllables) {
    VoiceShape shape = voice;
    shape.seed = ++seed;
    shape.seconds = syl.seconds;
    shape.pitch = Curve{{0.0f, syl.pitchFrom}, {syl.seconds, syl.pitchTo}};
    // A 0.5 s syllable peaks at 25 ms, eases to 85 percent at 0.3 s and ends silent. The 0.3
    // factor takes over below about 83 ms, keeping the peak ahead of the 0.6 point.
    shape.loudness = Curve{{0.0f, 0.0f},
                           {std::min(0.025f, 0.3f * syl.seconds), syl.loud},
                           {0.6f * syl.seconds, 0.85f * syl.loud},
                           {syl.seconds, 0.0f}};
    shape.vowels = {{0.1f * syl.seconds, syl.from}, {0.9f * syl.seconds, syl.to}};
    MixAt(out, Speak(shape, sampleRate), syl.at, 1.0f, sampleRate);
    if (syl.onset != Onset::kNone) {
      const Buffer burst = OnsetNoise(syl.onset, syl.from, voice.tractScale, ++seed, sampleRate);
      // An onset that would begin before the utterance is moved to time 0, where it overlaps more
      // of the vowel.
      MixAt(out, burst, std::max(0.0f, syl.at - OnsetLength(syl.onset)), 0.5f * syl.loud,
            sampleRate);
    }
  }
  return out;
}

}  // namespace hc::soundgen
