/*
 * Converts a WAVE file held in memory to interleaved float samples. DecodeWav first walks the
 * chunks to find the format and the data, then checks that the two describe a supported layout,
 * and only then converts each sample. Unusable input returns early with an error, while a
 * truncated data chunk still plays with a warning.
 */
#include <cstring>

#include "engine/audio/AudioDecoders.h"

namespace hc::audio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, low byte first, so neither alignment nor the host's byte order matters: 0x44
// 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Integer formats are divided by half their range, so the lowest value gives exactly -1, as in
// -32768 / 32768. Float samples pass through unchanged, even outside that range. The default case
// relies on the caller having let only 32-bit samples through.
float Sample(const uint8_t* p, const Format& f) {
  switch (f.bits) {
    case 8:  // unsigned, 128 is silence
      return (static_cast<int>(p[0]) - 128) / 128.f;
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.f;
    case 24: {
      // Shifting up and back extends the sign: FF FF FF becomes 0xFFFFFF00 and then -1.
      int32_t v = static_cast<int32_t>(U32(p) << 8) >> 8;  // only 3 bytes: see the caller
      return static_cast<float>(v) / 8388608.f;
    }
    default:
      if (f.tag == kFormatFloat) {
        float v;
        std::memcpy(&v, p, 4);
        return v;
      }
      return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

DecodedSound DecodeWav(std::span<const uint8_t> bytes) {
  DecodedSound out;
  const uint8_t* b = bytes.data();
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    out.error = "not a RIFF WAVE file";
    return out;
  }
  Format f;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Requires a whole 8-byte chunk header, so `available` below cannot wrap.
  while (pos + 8 <= n) {
    const uint8_t* chunk = b + pos;
    size_t size = U32(chunk + 4);
    size_t body = pos + 8;
    size_t available = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) {
        out.error = "the 'fmt ' chunk is too short";
        return out;
      }
      const uint8_t* p = b + body;
      f.tag = U16(p);
      f.channels = U16(p + 2);
      f.frequency = static_cast<int>(U32(p + 4));
      f.blockAlign = U16(p + 12);
      f.bits = U16(p + 14);
      if (f.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40 || available < 40) {
          out.error = "the extensible 'fmt ' chunk is too short";
          return out;
        }
        f.tag = U16(p + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      dataSize = size;
      if (dataSize > available) {
        out.warning = "the data chunk is cut short (" + std::to_string(available) + " of " +
                      std::to_string(size) + " bytes); playing what is there";
        dataSize = available;
      }
      // If 'data' came first, its place is kept and the walk goes on to look for 'fmt '.
      if (haveFormat) break;
    }
    if (size > available) break;
    // A 5-byte chunk with its body at 20 puts the next chunk at 26, not 25.
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!haveFormat) {
    out.error = "no 'fmt ' chunk";
    return out;
  }
  if (!data) {
    out.error = "no 'data' chunk";
    return out;
  }
  bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  bool flt = f.tag == kFormatFloat && f.bits == 32;
  if (!pcm && !flt) {
    out.error = "unsupported sample format (format tag " + std::to_string(f.tag) + ", " +
                std::to_string(f.bits) + " bits); use PCM of 8, 16, 24 or 32 bits or 32-bit float";
    return out;
  }
  if (f.channels != 1 && f.channels != 2) {
    out.error = std::to_string(f.channels) + " channels; only mono and stereo are played";
    return out;
  }
  int bytesPerSample = f.bits / 8;
  // Ensures that samples are tightly packed, as the loop below assumes, and that the division by
  // blockAlign has a nonzero divisor.
  if (f.blockAlign != bytesPerSample * f.channels) {
    out.error = "block align " + std::to_string(f.blockAlign) + " does not match " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
    return out;
  }
  // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 per frame, give 2 frames and so 4
  // samples.
  size_t count = dataSize / static_cast<size_t>(f.blockAlign) * static_cast<size_t>(f.channels);
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * static_cast<size_t>(bytesPerSample);
    if (bytesPerSample == 3) {
      uint8_t four[4] = {p[0], p[1], p[2], 0};  // never read past the end of the data
      out.samples[i] = Sample(four, f);
    } else {
      out.samples[i] = Sample(p, f);
    }
  }
  out.channels = f.channels;
  out.frequency = f.frequency;
  return out;
}

}  // namespace hc::audio
