#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioDecoders.h"

namespace hc::audio {

namespace {

// vorbisfile reads through these from the bytes in memory.
struct Cursor {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

size_t Read(void* dst, size_t size, size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  if (size == 0) return 0;
  size_t want = size * count;
  size_t have = std::min(want, c->bytes.size() - c->pos);
  std::memcpy(dst, c->bytes.data() + c->pos, have);
  c->pos += have;
  return have / size;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* c = static_cast<Cursor*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(c->pos)
                                          : static_cast<ogg_int64_t>(c->bytes.size());
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(c->bytes.size())) return -1;
  c->pos = static_cast<size_t>(to);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->pos); }

const char* OpenError(int code) {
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

}  // namespace

DecodedSound DecodeOgg(std::span<const uint8_t> bytes) {
  DecodedSound out;
  Cursor cursor{bytes};
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  if (int rc = ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks); rc != 0) {
    out.error = OpenError(rc);
    return out;
  }
  vorbis_info* info = ov_info(&file, -1);
  out.channels = info ? info->channels : 0;
  out.frequency = info ? static_cast<int>(info->rate) : 0;
  if (out.channels != 1 && out.channels != 2) {
    out.error = std::to_string(out.channels) + " channels; only mono and stereo are played";
    ov_clear(&file);
    return out;
  }
  if (ogg_int64_t total = ov_pcm_total(&file, -1); total > 0)
    out.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(out.channels));
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the stream: skip it and go on
    if (frames < 0) {
      out.warning = "the stream is damaged after " +
                    std::to_string(out.samples.size() / static_cast<size_t>(out.channels)) +
                    " frames; playing what was read";
      break;
    }
    // A chained file may change its layout between sections; keep the first one's.
    vorbis_info* now = ov_info(&file, section);
    if (now && (now->channels != out.channels || now->rate != out.frequency)) {
      out.warning = "a later section changes channels or rate; playing the first section only";
      break;
    }
    for (long i = 0; i < frames; ++i)
      for (int ch = 0; ch < out.channels; ++ch) out.samples.push_back(pcm[ch][i]);
  }
  ov_clear(&file);
  return out;
}

}  // namespace hc::audio
