#pragma once

namespace hc {

// The desktop stand-in for the in-game advertising SDK, which the game only initialises.
class InGameAdvertising {
 public:
  static void Initialize();
  static bool initialized();
};

}  // namespace hc
