#pragma once
// The audio layer's own: vorbisfile reading an OGG Vorbis file held in memory.

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <span>

namespace hc::audio {

// vorbisfile reads the bytes through this; each reader has its own place in them.
struct OggMemoryReader {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
  OggVorbis_File file{};

  // Opens `file`; 0 on success, else kOggEmpty or vorbisfile's code (OggOpenError names it). A
  // seekable open knows the length and can jump; it first walks the whole chain of links to learn
  // them.
  int Open(bool seekable);
};

// What Open gives for no bytes at all; vorbisfile's own codes are negative.
constexpr int kOggEmpty = 1;

// Whether the headers of every link of a chained file read, checked page by page without decoding
// any sound (false for no bytes). A seekable open walks all the links first, and libvorbisfile
// 1.3.7 leaks the headers of a link when a later one is damaged (the upstream bug): such a file is
// read front to back instead.
bool OggLinksReadable(std::span<const uint8_t> bytes);

// What an open's failure code means, for a log line.
const char* OggOpenError(int code);

}  // namespace hc::audio
