/*
 * Forwards each preset to one process-wide callback, or drops it when none is set; the fallback
 * starts as LightImpact.
 */
#include "engine/platform/Haptics.h"

namespace hc {

namespace {
struct HapticsState {
  Haptics::Device device;
  HapticPreset fallback = HapticPreset::LightImpact;
};
// Built on first use, so calls during static initialisation work too.
HapticsState& State() {
  static HapticsState state;
  return state;
}
}  // namespace

void Haptics::SetDevice(Device device) { State().device = std::move(device); }

void Haptics::Play(HapticPreset preset) {
  if (State().device) State().device(preset);
}

void Haptics::SetFallbackPreset(HapticPreset preset) { State().fallback = preset; }
void Haptics::PlayFallbackPreset() { Play(State().fallback); }

}  // namespace hc
