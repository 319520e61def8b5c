/*
 * Supplies the signal parts that sounds are built from: random numbers, slow drift, second-order
 * filters, curves and envelopes, then mixing, levelling, fading and saving as 16-bit WAV. The
 * generator, the drift and the filter carry state between calls, so their results depend on call
 * order and samples must go through a filter once each, in time order. The curve and envelope
 * functions depend only on their arguments and points. Buffer operations work in place and turn
 * seconds into sample positions with the given rate.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hc::soundgen {

// An xorshift generator with a final multiplication. The top 24 bits fit a float exactly, so the
// result is at least 0 and below 1. The state must not be zero, since the shifts would keep it
// there.
float Rng::Uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const uint64_t out = state_ * 0x2545F4914F6CDD1Dull;
  return static_cast<float>(out >> 40) / static_cast<float>(1ull << 24);
}

// For 2 to 5 the span is 4, and a draw of 0.6 gives 2.4, cut to 2, so 4 is returned. The min
// guards against the product rounding up to the span itself. Needs hiInclusive >= lo.
int Rng::Int(int lo, int hiInclusive) {
  const int span = hiInclusive - lo + 1;
  return lo + std::min(span - 1, static_cast<int>(Uniform() * static_cast<float>(span)));
}

// Glides between random targets. At a phase of 1.03 the extra 0.03 is kept and the old target
// becomes the new start, so the value never jumps. One subtraction suffices while the step is at
// most 1.
float Drift::Next() {
  phase_ += step_;
  if (phase_ >= 1.0f) {
    phase_ -= 1.0f;
    from_ = to_;
    to_ = rng_.Bipolar();
  }
  const float ease = 0.5f - 0.5f * std::cos(kPi * phase_);
  return from_ + (to_ - from_) * ease;
}

// Dividing by a0 here spares Process a division per sample. The delay values are left alone, so a
// filter can be retuned in the middle of a sound.
void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

namespace {
// Keeps a requested corner below Nyquist so a sweeping filter never turns unstable.
float SafeOmega(float sampleRate, float freq) {
  // At 44100 Hz a request for 30000 Hz becomes 19845 Hz. The lower limit keeps the sine, and with
  // it alpha, above zero.
  const float f = std::clamp(freq, 10.0f, 0.45f * sampleRate);
  return kTwoPi * f / sampleRate;
}
}  // namespace

void Biquad::LowPass(float sampleRate, float freq, float q) {
  const float w = SafeOmega(sampleRate, freq);
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(float sampleRate, float freq, float q) {
  const float w = SafeOmega(sampleRate, freq);
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(float sampleRate, float freq, float q) {
  const float w = SafeOmega(sampleRate, freq);
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  // The gain at the centre is 1 whatever q is; a larger q only narrows the band.
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
  const float y = b0_ * x + z1_;
  // z1_ takes the old z2_, so it must be updated before z2_ is overwritten.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

// Points must be in ascending time; outside them the end values hold. Between (0, 520) and (0.12,
// 700), time 0.03 is a quarter of the way and eases to about 546, where a straight line would give
// 565. Two points at one time make a step.
float Curve::At(float t) const {
  if (points_.empty()) return 0.0f;
  if (t <= points_.front().first) return points_.front().second;
  for (size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (t <= t1) {
      const auto& [t0, v0] = points_[i - 1];
      const float span = t1 - t0;
      const float u = span > 0 ? (t - t0) / span : 1.0f;
      const float ease = 0.5f - 0.5f * std::cos(kPi * u);
      return v0 + (v1 - v0) * ease;
    }
  }
  return points_.back().second;
}

float Decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }

// A zero attack never reaches the division, because the decay branch takes over from t = 0.
float Strike(float t, float attack, float tau) {
  if (t < 0) return 0.0f;
  if (t < attack) return t / attack;
  return Decay(t - attack, tau);
}

// Adds to what is already there and lengthens dst if src runs past its end. A negative time starts
// at 0, so no part of src is cut.
void MixAt(Buffer& dst, const Buffer& src, float at, float gain, int sampleRate) {
  const int start = std::max(0, Samples(at, sampleRate));
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

float Peak(const Buffer& buffer) {
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Normalize(Buffer& buffer, float peak) {
  const float current = Peak(buffer);
  // Silence has no level to scale from and would divide by zero.
  if (current <= 0.0f) return;
  const float gain = peak / current;
  for (float& s : buffer) s *= gain;
}

// Each fade is capped at the buffer's length. In a clip shorter than both together they overlap
// and multiply.
void FadeEdges(Buffer& buffer, float fadeInSeconds, float fadeOutSeconds, int sampleRate) {
  const int n = static_cast<int>(buffer.size());
  const int in = std::min(n, Samples(fadeInSeconds, sampleRate));
  const int out = std::min(n, Samples(fadeOutSeconds, sampleRate));
  for (int i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i)
    buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void RemoveDc(Buffer& buffer, int sampleRate) {
  // One-pole high-pass at about 20 Hz.
  const float r = 1.0f - kTwoPi * 20.0f / static_cast<float>(sampleRate);
  float prevIn = 0.0f, prevOut = 0.0f;
  for (float& s : buffer) {
    // A constant input makes s - prevIn zero, so the offset dies away by the factor r per sample.
    const float out = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = out;
    s = out;
  }
}

namespace {
void PutLe(std::vector<unsigned char>& bytes, uint32_t value, int count) {
  // Lowest byte first: 0x0102 with a count of 2 is stored as 02 01.
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void PutTag(std::vector<unsigned char>& bytes, const char* tag) {
  bytes.insert(bytes.end(), tag, tag + 4);
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& interleaved, int channels, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is 8 less than the 44 header bytes
  // plus the data.
  PutLe(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLe(bytes, 16, 4);
  PutLe(bytes, 1, 2);  // integer PCM
  PutLe(bytes, static_cast<uint32_t>(channels), 2);
  PutLe(bytes, static_cast<uint32_t>(sampleRate), 4);
  PutLe(bytes, static_cast<uint32_t>(sampleRate * channels * 2), 4);
  PutLe(bytes, static_cast<uint32_t>(channels * 2), 2);
  PutLe(bytes, 16, 2);
  PutTag(bytes, "data");
  PutLe(bytes, dataBytes, 4);
  for (float s : interleaved) {
    // Without the clamp a sample beyond full scale would not fit 16 bits. 0.5 becomes 16384, and
    // -1 becomes -32767.
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    const auto q = static_cast<int16_t>(std::lround(clamped * 32767.0f));
    PutLe(bytes, static_cast<uint16_t>(q), 2);
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose runs first so the file is closed even after a short write, and a failure while flushing
  // also counts.
  return std::fclose(file) == 0 && written;
}

}  // namespace hc::soundgen
