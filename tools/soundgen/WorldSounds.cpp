#include <algorithm>
#include <cmath>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Strokes.h"

namespace hc::soundgen {

namespace {

constexpr int kSr = kEffectRate;
constexpr float kSrf = static_cast<float>(kEffectRate);

// Trims to `seconds`, fading the last `fadeOut` seconds, and sets the level.
Buffer Finish(Buffer clip, float peak, float seconds, float fadeOut = 0.03f) {
  clip.resize(static_cast<size_t>(Samples(seconds, kSr)), 0.0f);
  RemoveDc(clip, kSr);
  FadeEdges(clip, 0.001f, fadeOut, kSr);
  Normalize(clip, peak);
  return clip;
}

Buffer Empty(float seconds) { return Buffer(static_cast<size_t>(Samples(seconds, kSr)), 0.0f); }

Band Low(float hz) { return {Band::Kind::kLow, hz, 0.7f}; }
Band High(float hz) { return {Band::Kind::kHigh, hz, 0.7f}; }
Band Mid(float hz, float q) { return {Band::Kind::kBand, hz, q}; }

// Random times that crowd the start and thin out: pieces landing, pins tumbling.
float Scatter(Rng& rng, float mean, float latest) {
  return std::min(latest, -mean * std::log(1.0f - 0.999f * rng.Uniform()));
}

// A wooden bowling pin knocked: two bending modes and the click of contact.
void AddPinKnock(Buffer& out, Rng& rng, float at, float amp) {
  const float base = rng.Range(850, 1250);
  const float tau = rng.Range(0.03f, 0.06f);
  AddPartial(out, at, base, amp, tau, kSr);
  AddPartial(out, at, base * 2.74f, 0.5f * amp, 0.6f * tau, kSr);
  AddPartial(out, at, base * 5.1f, 0.2f * amp, 0.4f * tau, kSr);
  AddNoiseBurst(out, rng, at, 0.006f, High(2500), 0.6f * amp, 0.0002f, 0.0015f, kSr);
}

// A splinter of glass: a tick and two or three high, quickly dying rings.
void AddShard(Buffer& out, Rng& rng, float at, float amp, float lowestHz, float highestHz,
              float tauLo, float tauHi) {
  const float base = rng.Range(lowestHz, highestHz);
  const float tau = rng.Range(tauLo, tauHi);
  AddPartial(out, at, base, amp, tau, kSr);
  AddPartial(out, at, base * rng.Range(1.3f, 1.7f), 0.6f * amp, 0.7f * tau, kSr);
  AddPartial(out, at, base * rng.Range(2.1f, 2.9f), 0.3f * amp, 0.5f * tau, kSr);
  AddNoiseBurst(out, rng, at, 0.01f, High(5000), 0.5f * amp, 0.0003f, 0.002f, kSr);
}

}  // namespace

Buffer TapButton() {
  // A soft, short tick with a little pitch drop: a finger on glass.
  Buffer out = Empty(0.08f);
  Rng rng(400);
  float phase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    phase += (1100.0f + 500.0f * Decay(t, 0.006f)) / kSrf;
    out[i] = std::sin(kTwoPi * phase) * Strike(t, 0.001f, 0.012f) +
             0.4f * std::sin(kTwoPi * 520.0f * t) * Strike(t, 0.001f, 0.02f);
  }
  AddNoiseBurst(out, rng, 0.0f, 0.003f, High(3000), 0.5f, 0.0001f, 0.0008f, kSr);
  return Finish(out, 0.55f, 0.08f);
}

Buffer RewardScale() {
  // A run up a bright major scale landing on a ringing chord, with glitter on top.
  Buffer out = Empty(1.6f);
  Rng rng(410);
  const float run[] = {1046.5f, 1174.7f, 1318.5f, 1568.0f, 1760.0f, 2093.0f};  // C6 D6 E6 G6 A6 C7
  float at = 0.0f;
  for (float hz : run) {
    AddBell(out, at, hz, 0.5f, 0.18f, kSr);
    at += 0.06f;
  }
  for (float hz : {1046.5f, 1318.5f, 1568.0f, 2093.0f}) AddBell(out, 0.4f, hz, 0.35f, 0.45f, kSr);
  for (int i = 0; i < 14; ++i) {
    AddPartial(out, rng.Range(0.35f, 1.1f), rng.Range(4000, 8000), rng.Range(0.04f, 0.1f), 0.03f,
               kSr);
  }
  return Finish(out, 0.8f, 1.6f, 0.4f);
}

Buffer GlassBreak() {
  Buffer out = Empty(1.5f);
  Rng rng(420);
  // The crack of the impact.
  AddNoiseBurst(out, rng, 0.0f, 0.08f, High(1800), 0.9f, 0.0005f, 0.018f, kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.2f, Mid(4500, 1.0f), 0.4f, 0.001f, 0.05f, kSr);
  AddThump(out, 0.0f, 220, 120, 0.02f, 0.35f, 0.03f, kSr);
  // A few large pieces ringing lower and longer.
  for (int i = 0; i < 5; ++i) {
    AddShard(out, rng, rng.Range(0.01f, 0.25f), 0.25f, 1300, 2600, 0.08f, 0.16f);
  }
  // The spray of splinters, thick at first, then thinning out.
  for (int i = 0; i < 70; ++i) {
    const float t = Scatter(rng, 0.16f, 1.1f);
    AddShard(out, rng, t, 0.5f * std::exp(-t / 0.35f) * rng.Range(0.3f, 1.0f), 2200, 8500, 0.012f,
             0.06f);
  }
  // Small pieces still skittering across the floor.
  for (int cluster = 0; cluster < 3; ++cluster) {
    const float start = rng.Range(0.5f, 1.15f);
    for (int i = rng.Int(3, 5); i > 0; --i) {
      AddShard(out, rng, start + rng.Range(0.0f, 0.08f), rng.Range(0.08f, 0.15f), 3000, 7000, 0.01f,
               0.03f);
    }
  }
  return Finish(out, 0.89f, 1.5f, 0.2f);
}

Buffer BalloonPop() {
  Buffer out = Empty(0.45f);
  Rng rng(430);
  // The skin tears: one sharp push of air, then its rebound.
  const int jolt = Samples(0.0025f, kSr);
  for (int i = 0; i < jolt; ++i) {
    out[static_cast<size_t>(i)] +=
        0.9f * std::sin(kTwoPi * static_cast<float>(i) / static_cast<float>(jolt));
  }
  AddNoiseBurst(out, rng, 0.0f, 0.06f, High(700), 1.0f, 0.0002f, 0.008f, kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.12f, Mid(1600, 0.8f), 0.5f, 0.0005f, 0.025f, kSr);
  AddThump(out, 0.0f, 180, 90, 0.01f, 0.4f, 0.02f, kSr);
  // The room answering, and the rubber shreds flapping.
  AddNoiseBurst(out, rng, 0.0f, 0.35f, Low(2500), 0.18f, 0.004f, 0.08f, kSr);
  for (int i = 0; i < 4; ++i) {
    AddNoiseBurst(out, rng, rng.Range(0.01f, 0.05f), 0.015f, Mid(3000, 2.0f), 0.15f, 0.0003f,
                  0.003f, kSr);
  }
  return Finish(out, 0.89f, 0.45f, 0.1f);
}

Buffer Swoosh() {
  // A paw swiped through the air.
  Buffer out = NoiseSweep(0.38f, {{0.0f, 350}, {0.16f, 2600}, {0.38f, 700}}, 1.4f, 440, kSr);
  Rng rng(441);
  AddNoiseBurst(out, rng, 0.03f, 0.25f, Low(300), 0.25f, 0.08f, 0.06f, kSr);
  return Finish(out, 0.85f, 0.38f);
}

Buffer BowlingStrike() {
  constexpr float kRoll = 0.8f;  // the ball reaches the pins
  Buffer out = Empty(2.1f);
  Rng rng(450);
  // The ball rolling closer: a swelling rumble that pulses with each turn of the ball.
  Biquad low, body, lane;
  low.LowPass(kSrf, 220, 0.9f);
  body.BandPass(kSrf, 90, 1.5f);
  lane.BandPass(kSrf, 420, 1.0f);  // the wooden lane: what a small speaker can still play
  const Curve swell{{0.0f, 0.15f}, {kRoll - 0.05f, 1.0f}, {kRoll + 0.05f, 0.0f}};
  for (int i = 0; i < Samples(kRoll + 0.05f, kSr); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    const float turn = 1.0f - 0.35f * (0.5f + 0.5f * std::sin(kTwoPi * 6.5f * t));
    const float white = rng.Bipolar();
    const float rumble = low.Process(white) + 2.0f * body.Process(white) +
                         0.8f * lane.Process(white) + 0.15f * std::sin(kTwoPi * 55.0f * t);
    out[static_cast<size_t>(i)] += 1.3f * swell.At(t) * turn * rumble;
  }
  // The strike.
  AddThump(out, kRoll, 150, 70, 0.04f, 0.8f, 0.12f, kSr);
  AddNoiseBurst(out, rng, kRoll, 0.05f, Mid(1200, 0.7f), 0.6f, 0.0005f, 0.012f, kSr);
  // Ten pins struck at once, then knocking into each other and falling.
  for (int i = 0; i < 10; ++i) AddPinKnock(out, rng, kRoll + rng.Range(0.0f, 0.09f), 0.5f);
  for (int i = 0; i < 22; ++i) {
    const float t = 0.05f + Scatter(rng, 0.25f, 1.05f);
    AddPinKnock(out, rng, kRoll + t, 0.4f * std::exp(-t / 0.5f) * rng.Range(0.4f, 1.0f));
  }
  for (int i = 0; i < 8; ++i) {
    const float at = kRoll + rng.Range(0.15f, 1.0f);
    const float hz = rng.Range(250, 380);
    AddThump(out, at, hz, 0.8f * hz, 0.02f, 0.25f, 0.04f, kSr);
    AddNoiseBurst(out, rng, at, 0.04f, Low(900), 0.15f, 0.001f, 0.01f, kSr);
  }
  return Finish(out, 0.89f, 2.1f, 0.2f);
}

Buffer FlameFire() {
  // The gas catching light with a "fwoomp", then the roar of the flame with crackles.
  constexpr float kLength = 1.6f;
  Buffer out = NoiseSweep(0.3f, {{0.0f, 250}, {0.15f, 1400}, {0.3f, 700}}, 0.9f, 460, kSr);
  for (float& s : out) s *= 0.7f;
  out.resize(static_cast<size_t>(Samples(kLength, kSr)), 0.0f);
  Rng rng(461);
  Drift flicker(462, 14.0f, kSrf);
  Biquad low, mid;
  low.LowPass(kSrf, 700, 0.7f);
  mid.BandPass(kSrf, 1800, 0.8f);
  const Curve level{{0.0f, 0.0f}, {0.08f, 1.0f}, {1.1f, 0.85f}, {kLength, 0.0f}};
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    const float white = rng.Bipolar();
    const float roar = 1.6f * low.Process(white) + 0.5f * mid.Process(white);
    out[i] += level.At(t) * (0.75f + 0.25f * flicker.Next()) * roar;
  }
  for (int i = 0; i < 45; ++i) {
    AddNoiseBurst(out, rng, rng.Range(0.05f, 1.45f), 0.008f, Mid(rng.Range(2000, 5000), 1.5f),
                  rng.Range(0.1f, 0.35f), 0.0002f, 0.0015f, kSr);
  }
  return Finish(out, 0.89f, kLength);
}

Buffer ElectricFire() {
  // A gun of sparks: a harsh mains buzz, falling zaps and crackle.
  constexpr float kLength = 1.1f;
  Buffer out = Empty(kLength);
  Rng rng(470);
  Drift jitter(471, 40.0f, kSrf);
  Drift gate(472, 60.0f, kSrf);
  const Curve level{{0.0f, 0.0f}, {0.02f, 1.0f}, {0.8f, 0.8f}, {kLength, 0.0f}};
  float phase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSrf;
    const float hz = 120.0f * (1.0f + 0.02f * jitter.Next());
    phase += hz / kSrf;
    float saw = 0.0f;
    for (int k = 1; hz * static_cast<float>(k) < 9000.0f; ++k) {
      saw += std::sin(kTwoPi * phase * static_cast<float>(k)) / static_cast<float>(k);
    }
    out[i] = 0.35f * level.At(t) * (0.6f + 0.4f * gate.Next()) * saw;
  }
  for (float at : {0.0f, 0.22f, 0.5f, 0.75f}) {
    const int n = Samples(0.07f, kSr);
    const size_t start = static_cast<size_t>(Samples(at, kSr));
    float zap = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / kSrf;
      zap += (600.0f + 2900.0f * Decay(t, 0.02f)) / kSrf;
      out[start + static_cast<size_t>(i)] +=
          0.5f * Strike(t, 0.001f, 0.025f) * std::sin(kTwoPi * zap);
    }
    AddNoiseBurst(out, rng, at, 0.06f, Mid(4000, 1.0f), 0.5f, 0.0005f, 0.015f, kSr);
  }
  for (int i = 0; i < 60; ++i) {
    AddNoiseBurst(out, rng, rng.Range(0.0f, 0.95f), 0.004f, High(3000), rng.Range(0.15f, 0.5f),
                  0.0001f, 0.001f, kSr);
  }
  return Finish(out, 0.89f, kLength);
}

Buffer CannonShot() {
  // A toy cannon's boom: a deep falling thud, a crack and a rolling tail. Fired seven times in a
  // row 0.2 s apart, so the tail overlaps the next shot.
  Buffer out = Empty(0.75f);
  Rng rng(480);
  AddThump(out, 0.0f, 95, 42, 0.06f, 1.0f, 0.16f, kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.4f, Low(700), 0.9f, 0.002f, 0.09f, kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.03f, High(2000), 0.5f, 0.0003f, 0.006f, kSr);
  AddNoiseBurst(out, rng, 0.0f, 0.6f, Low(250), 0.5f, 0.01f, 0.2f, kSr);
  return Finish(out, 0.89f, 0.75f, 0.1f);
}

}  // namespace hc::soundgen
