#pragma once

namespace hc {

// What the player steers with. A phone plays by touch alone; the desktop shell reports its
// keyboard and mouse at start-up, so the game can name those keys in its hints.
struct InputDevices {
  static inline bool keyboardAndMouse = false;
};

}  // namespace hc
