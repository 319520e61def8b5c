#pragma once

// The band of the music loops. Each call renders one note as mono samples at kMusicRate,
// including its release and ring-out; `seconds` is how long the note is held.

#include "tools/soundgen/Dsp.h"

namespace hc::soundgen {

inline constexpr int kMusicRate = 44100;

namespace band {

Buffer Rhodes(float hz, float seconds, float velocity);      // electric piano
Buffer Vibraphone(float hz, float seconds, float velocity);  // with its motor tremolo
Buffer UprightBass(float hz, float seconds, float velocity);
Buffer Pizzicato(float hz, float velocity);  // a plucked violin or cello
Buffer Clarinet(float hz, float seconds, float velocity);
Buffer StringPad(float hz, float seconds, float velocity);  // tremolo strings
Buffer PulseBass(float hz, float seconds, float velocity);  // a short synth-bass pluck
Buffer MusicBox(float hz, float velocity);

Buffer Kick(float velocity);
Buffer BrushTap(float velocity);
Buffer BrushSwish(float seconds, float velocity);
Buffer Ride(float velocity);
Buffer HiHat(float velocity);
Buffer Shaker(float velocity);
Buffer Snap(float velocity);
Buffer WoodBlock(float hz, float velocity);
Buffer Tom(float hz, float velocity);

}  // namespace band

}  // namespace hc::soundgen
