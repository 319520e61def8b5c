/*
 * Paints short synthetic sounds into mono sample buffers. Each Add function turns its start time
 * into a sample index, lengthens the buffer if needed, and sums its stroke onto what is already
 * there, so strokes may overlap and come in any time order. NoiseSweep instead returns a buffer of
 * its own. Nothing remembers the sample rate, so strokes sharing a buffer must be given the same
 * one.
 */
#include "tools/soundgen/Strokes.h"

#include <algorithm>
#include <cmath>

namespace hc::soundgen {

namespace {
void Grow(Buffer& out, size_t size) {
  if (out.size() < size) out.resize(size, 0.0f);
}
}  // namespace

void AddPartial(Buffer& out, float at, float hz, float amp, float tau, int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  // Partials this close to half the sample rate are dropped before the buffer grows, since higher
  // ones would fold back as false tones. At 48000 Hz the limit is 21600, so a 5000 Hz bell keeps
  // its 13800 Hz partial and loses the one at 27000.
  if (hz >= 0.45f * sr) return;
  const size_t start = static_cast<size_t>(Samples(at, sampleRate));
  const int n = Samples(6.0f * tau, sampleRate);
  Grow(out, start + static_cast<size_t>(n));
  const float attack = std::min(0.0015f, 0.3f * tau);  // a hard strike, but not a click
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    out[start + static_cast<size_t>(i)] += amp * Strike(t, attack, tau) * std::sin(kTwoPi * hz * t);
  }
}

void AddBell(Buffer& out, float at, float hz, float amp, float tau, int sampleRate) {
  AddPartial(out, at, hz, amp, tau, sampleRate);
  AddPartial(out, at, hz * 2.76f, 0.35f * amp, 0.45f * tau, sampleRate);
  AddPartial(out, at, hz * 5.40f, 0.15f * amp, 0.2f * tau, sampleRate);
}

void AddThump(Buffer& out, float at, float hzFrom, float hzTo, float glide, float amp, float tau,
              int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  const size_t start = static_cast<size_t>(Samples(at, sampleRate));
  const int n = Samples(6.0f * tau, sampleRate);
  Grow(out, start + static_cast<size_t>(n));
  float phase = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    const float hz = hzTo + (hzFrom - hzTo) * Decay(t, glide);
    // Pitch changes during the stroke, so phase is summed in cycles sample by sample; multiplying
    // the current hz by t would bend the pitch wrongly.
    phase += hz / sr;
    out[start + static_cast<size_t>(i)] += amp * Strike(t, 0.002f, tau) * std::sin(kTwoPi * phase);
  }
}

void AddNoiseBurst(Buffer& out, Rng& rng, float at, float seconds, Band band, float amp,
                   float attack, float tau, int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  Biquad filter;
  switch (band.kind) {
    case Band::Kind::kLow:
      filter.LowPass(sr, band.hz, band.q);
      break;
    case Band::Kind::kHigh:
      filter.HighPass(sr, band.hz, band.q);
      break;
    case Band::Kind::kBand:
      filter.BandPass(sr, band.hz, band.q);
      break;
  }
  const size_t start = static_cast<size_t>(Samples(at, sampleRate));
  const int n = Samples(seconds, sampleRate);
  Grow(out, start + static_cast<size_t>(n));
  // With n = 240 the tail is 24 samples, and the gain steps from 24/24 down to 1/24. The minimum
  // of 1 keeps the divisor nonzero for bursts under ten samples.
  const int tail = std::max(1, n / 10);  // the last tenth fades so the cut never clicks
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    const float cut = i < n - tail ? 1.0f : static_cast<float>(n - i) / static_cast<float>(tail);
    // One random value is drawn per sample from the caller's generator, so changing a burst's
    // length alters everything drawn after it.
    out[start + static_cast<size_t>(i)] +=
        amp * cut * Strike(t, attack, tau) * filter.Process(rng.Bipolar());
  }
}

Buffer NoiseSweep(float seconds, const Curve& centreHz, float q, uint64_t seed, int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  Rng rng(seed);
  Biquad low, high;
  const int n = Samples(seconds, sampleRate);
  Buffer out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / sr;
    // Retuning every 16 samples saves work, and i = 0 tunes both filters before their first
    // sample.
    if (i % 16 == 0) {
      const float hz = centreHz.At(t);
      low.BandPass(sr, hz, q);
      high.BandPass(sr, 2.1f * hz, 1.5f * q);
    }
    // Swells quickly and fades slowly: the peak sits a third of the way in.
    const float u = t / seconds;
    // The peak comes where u^0.6 = 0.5, at u of about 0.315, or 0.12 s into a 0.38 s sweep.
    const float swell = std::pow(std::sin(kPi * std::pow(u, 0.6f)), 2.0f);
    const float white = rng.Bipolar();
    out[static_cast<size_t>(i)] = swell * (low.Process(white) + 0.35f * high.Process(white));
  }
  return out;
}

}  // namespace hc::soundgen
