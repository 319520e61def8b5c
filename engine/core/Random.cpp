/*
 * Generates the game's random numbers from one process-wide state. InitState expands a seed into
 * four words, Next advances them, and the public ranges reshape its output, so each call shifts
 * the sequence that later callers see.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace hc {
namespace {

// xoshiro128** by Blackman and Vigna, seeded through splitmix32.
struct State {
  uint32_t s[4]{};
  uint32_t seed = 0;
};

State& S() {
  static State state;
  return state;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& x) {
  uint32_t z = (x += 0x9e3779b9u);
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  return z ^ (z >> 16);
}

bool seeded = false;

}  // namespace

void Random::InitState(uint32_t seed) {
  State& st = S();
  st.seed = seed;
  uint32_t x = seed;
  // The four outputs are distinct, because the mixing is one-to-one, so the state cannot be all
  // zero, from which the generator would never leave.
  for (auto& v : st.s) v = SplitMix(x);
  seeded = true;
}

uint32_t Random::seed() { return S().seed; }

uint32_t Random::Next() {
  if (!seeded) InitState(0);
  auto& s = S().s;
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

uint32_t Random::Below(uint32_t bound) {
  // Rejection keeps every value equally likely.
  uint32_t threshold = (0u - bound) % bound;
  // For a bound of 10 the threshold is 6: dropping 0 to 5 leaves a multiple of 10 values. The
  // bound must not be 0.
  for (;;) {
    uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

int Random::RangeInclusive(int min, int max) {
  if (max <= min) return min;
  int64_t span = static_cast<int64_t>(max) - min + 1;
  // The full int range spans 2^32 values, which would become 0 as a uint32_t; one raw draw already
  // covers it.
  if (span > 0xffffffffll) return static_cast<int>(static_cast<int64_t>(min) + Next());
  return static_cast<int>(min + static_cast<int64_t>(Below(static_cast<uint32_t>(span))));
}

float Random::value() {
  // 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::insideUnitSphere() {
  // Points of the cube outside the sphere are redrawn, which keeps the density even but makes the
  // number of draws vary.
  for (;;) {
    Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace hc
