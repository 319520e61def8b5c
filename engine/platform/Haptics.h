#pragma once

#include <functional>

namespace hc {

// The vibration patterns a phone's haptics offer. The game passes them through unchanged.
enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
};

// Vibration. Without a device (the desktop until a gamepad with rumble is plugged in) every call
// does nothing.
class Haptics {
 public:
  using Device = std::function<void(HapticPreset)>;

  // The desktop shell installs a gamepad's rumble here; null removes it.
  static void SetDevice(Device device);

  static void Play(HapticPreset preset);
  // The preset played when the caller names none.
  static void SetFallbackPreset(HapticPreset preset);
  static void PlayFallbackPreset();
};

}  // namespace hc
