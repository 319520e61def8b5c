/*
 * Gives vorbisfile file-like access to bytes in memory and checks the headers of chained files
 * without it. Open hands the reader's own address to vorbisfile, which passes it back to the
 * callbacks as `self`, so a reader must stay where it is while its file is open. OggLinksReadable
 * works on a copy of the bytes with libogg and leaves no reader's position changed.
 */
#include "engine/audio/OggMemoryReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace hc::audio {

namespace {

size_t Read(void* dst, size_t size, size_t count, void* self) {
  auto* r = static_cast<OggMemoryReader*>(self);
  if (size == 0) return 0;
  // With 10 bytes left, a request for 4096 items of size 1 copies 10 and returns 10; the next one
  // returns 0, the end of the data.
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
  // The end itself is a valid position, so seeking there and calling Tell gives the length. A
  // refused seek leaves pos alone, which keeps the subtraction in Read from wrapping.
  if (base + offset < 0 || base + offset > size) return -1;
  r->pos = static_cast<size_t>(base + offset);
  return 0;
}

long Tell(void* self) { return static_cast<long>(static_cast<OggMemoryReader*>(self)->pos); }

}  // namespace

int OggMemoryReader::Open(bool seekable) {
  // No bytes have no address to read from: refused before vorbisfile asks for any.
  if (bytes.empty()) return kOggEmpty;
  // Without a seek callback vorbisfile treats the data as a plain stream. There is no close
  // callback because the reader only views the bytes.
  ov_callbacks callbacks{Read, seekable ? Seek : nullptr, nullptr, seekable ? Tell : nullptr};
  return ov_open_callbacks(this, &file, nullptr, 0, callbacks);
}

bool OggLinksReadable(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  // One link at a time: its first pages carry the three header packets.
  struct Link {
    ogg_stream_state stream;
    vorbis_info info;
    vorbis_comment comment;
    int headers = 0;
  };
  std::vector<std::unique_ptr<Link>> links;
  bool ok = true;
  ogg_page page;
  for (int got; ok && (got = ogg_sync_pageout(&sync, &page)) != 0;) {
    if (got < 0) continue;  // bytes skipped to the next page: the stream reader does the same
    if (ogg_page_bos(&page)) {
      auto link = std::make_unique<Link>();
      ogg_stream_init(&link->stream, ogg_page_serialno(&page));
      vorbis_info_init(&link->info);
      vorbis_comment_init(&link->comment);
      links.push_back(std::move(link));
    }
    // The search runs to the end, so when two links share a serial number the later one gets the
    // page.
    Link* link = nullptr;
    for (auto& l : links)
      if (l->stream.serialno == ogg_page_serialno(&page)) link = l.get();
    if (!link || link->headers == 3) continue;
    ogg_stream_pagein(&link->stream, &page);
    ogg_packet packet;
    // A header packet can span pages: its start waits in the stream state until a later page
    // completes it.
    while (ok && link->headers < 3 && ogg_stream_packetout(&link->stream, &packet) == 1) {
      ok = vorbis_synthesis_headerin(&link->info, &link->comment, &packet) == 0;
      ++link->headers;
    }
  }
  for (auto& l : links) {
    // Catches a file cut off inside its headers. The loop goes on after a failure because every
    // link's state still has to be freed.
    ok = ok && l->headers == 3;
    ogg_stream_clear(&l->stream);
    vorbis_comment_clear(&l->comment);
    vorbis_info_clear(&l->info);
  }
  ogg_sync_clear(&sync);
  // Bytes without any starting page leave `ok` true, so the empty list must be tested as well.
  return ok && !links.empty();
}

const char* OggOpenError(int code) {
  switch (code) {
    case kOggEmpty:
      return "the OGG stream is empty";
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
