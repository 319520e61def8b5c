#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hc::audio {

// What a decoder read from a sound file, before it becomes a clip.
struct DecodedSound {
  std::vector<float> samples;  // interleaved
  int channels = 0;
  int frequency = 0;
  std::string error;    // empty on success
  std::string warning;  // something was off but the sound is usable
};

// RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or in the extensible
// layout; mono or stereo.
DecodedSound DecodeWav(std::span<const uint8_t> bytes);
// OGG Vorbis, mono or stereo.
DecodedSound DecodeOgg(std::span<const uint8_t> bytes);

}  // namespace hc::audio
