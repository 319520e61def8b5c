#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hc::test {

// A RIFF WAVE file in memory, as a sound tool would write it.
struct WavSpec {
  uint16_t formatTag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t subFormat = 1;  // for the extensible layout
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  std::vector<uint8_t> data;   // the sample bytes as they stand in the file
  bool oddChunkFirst = false;  // a LIST chunk of odd length before "fmt " (needs a pad byte)
  int dataSizeExtra = 0;       // claims this many more data bytes than there are
};

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

inline std::vector<uint8_t> MakeWav(const WavSpec& s) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (s.oddChunkFirst) {
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  bool ext = s.formatTag == 0xFFFE;
  PutTag(b, "fmt ");
  Put32(b, ext ? 40 : 16);
  Put16(b, s.formatTag);
  Put16(b, s.channels);
  Put32(b, s.rate);
  uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
  Put32(b, s.rate * align);
  Put16(b, align);
  Put16(b, s.bits);
  if (ext) {
    Put16(b, 22);
    Put16(b, s.bits);
    Put32(b, 0);
    Put16(b, s.subFormat);
    const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guidTail, guidTail + 14);
  }
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(static_cast<int>(s.data.size()) + s.dataSizeExtra));
  b.insert(b.end(), s.data.begin(), s.data.end());
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return b;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

}  // namespace hc::test
