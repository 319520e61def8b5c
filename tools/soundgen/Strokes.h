#pragma once

// The strokes effects are painted with: each adds one short event into a buffer at a time in
// seconds, growing the buffer when the event runs past its end.

#include "tools/soundgen/Dsp.h"

namespace hc::soundgen {

// A filter shape for noise.
struct Band {
  enum class Kind { kLow, kHigh, kBand } kind;
  float hz;
  float q;
};

// A decaying sine: one mode of something struck (glass, wood, a bell).
void AddPartial(Buffer& out, float at, float hz, float amp, float tau, int sampleRate);
// A small bell or glass tone: three inharmonic partials, the upper ones dying first.
void AddBell(Buffer& out, float at, float hz, float amp, float tau, int sampleRate);
// A low knock whose pitch falls from hzFrom towards hzTo with time constant `glide`.
void AddThump(Buffer& out, float at, float hzFrom, float hzTo, float glide, float amp, float tau,
              int sampleRate);
// Filtered noise with a linear attack and an exponential decay, cut off after `seconds`.
void AddNoiseBurst(Buffer& out, Rng& rng, float at, float seconds, Band band, float amp,
                   float attack, float tau, int sampleRate);
// Noise through a band-pass whose centre follows `centreHz`, swelling and fading like air pushed
// by something moving fast.
Buffer NoiseSweep(float seconds, const Curve& centreHz, float q, uint64_t seed, int sampleRate);

}  // namespace hc::soundgen
