#pragma once

namespace hc {

// The event bus's topics; each value is its own name.
struct ObserverKey {
  static constexpr const char* FishChange = "FishChange";
  static constexpr const char* KeyChange = "KeyChange";
  static constexpr const char* LevelChange = "LevelChange";
  static constexpr const char* XPChange = "XPChange";
};

}  // namespace hc
