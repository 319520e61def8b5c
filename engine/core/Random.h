#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace hc {

// The game's seeded random source. The same seed gives the same sequence on every machine: the
// ranges are computed here, not by the standard library's distributions.
class Random {
 public:
  static void InitState(uint32_t seed);
  static uint32_t seed();

  // Integers in [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Integers in [min, max].
  static int RangeInclusive(int min, int max);
  // Floats in [min, max].
  static float Range(float min, float max);
  // A float in [0, 1].
  static float value();
  static Vector3 insideUnitSphere();

 private:
  static uint32_t Next();
  static uint32_t Below(uint32_t bound);
};

}  // namespace hc
