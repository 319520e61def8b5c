#include "engine/audio/OggMemoryReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace hc::audio {

namespace {

size_t Read(void* dst, size_t size, size_t count, void* self) {
  auto* r = static_cast<OggMemoryReader*>(self);
  if (size == 0) return 0;
  size_t have = std::min(size * count, r->bytes.size() - r->pos);
  std::memcpy(dst, r->bytes.data() + r->pos, have);
  r->pos += have;
  return have / size;
}

int Seek(void* self, ogg_int64_t offset, int whence) {
  auto* r = static_cast<OggMemoryReader*>(self);
  const auto size = static_cast<ogg_int64_t>(r->bytes.size());
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                          : size;
  if (base + offset < 0 || base + offset > size) return -1;
  r->pos = static_cast<size_t>(base + offset);
  return 0;
}

long Tell(void* self) { return static_cast<long>(static_cast<OggMemoryReader*>(self)->pos); }

}  // namespace

int OggMemoryReader::Open(bool seekable) {
  ov_callbacks callbacks{Read, seekable ? Seek : nullptr, nullptr, seekable ? Tell : nullptr};
  return ov_open_callbacks(this, &file, nullptr, 0, callbacks);
}

const char* OggOpenError(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not an OGG Vorbis stream";
    case OV_EBADHEADER:
      return "the Vorbis headers are damaged";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EREAD:
      return "read error";
    default:
      return "not a readable OGG Vorbis file";
  }
}

}  // namespace hc::audio
