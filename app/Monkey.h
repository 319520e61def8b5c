#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace hc {

// A careless player for soak runs (--monkey SEED): random taps, drags with one or two fingers
// and held keys, and taps aimed at whatever buttons are live on screen, so it walks through every
// scene the buttons reach. The same seed plays the same game on the frame clock.
class Monkey {
 public:
  explicit Monkey(uint32_t seed) : random_(seed) {}

  // Input for the frame starting at `now` seconds on the frame clock.
  void Play(double now, int width, int height);

 private:
  struct Finger {
    int id = 0;
    Vector2 from, to;
    double start = 0, end = 0;
  };
  struct HeldKey {
    KeyCode key = KeyCode::None;
    double until = 0;
  };

  void Start(double now, int width, int height);
  bool TapAButton();
  Vector2 Anywhere(int width, int height);
  double Between(double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random_);
  }

  std::mt19937 random_;
  std::vector<Finger> fingers_;
  std::vector<HeldKey> keys_;
  double nextAction_ = 0;
};

}  // namespace hc
