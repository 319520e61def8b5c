#include "engine/audio/AudioDecoders.h"
#include "engine/audio/OggMemoryReader.h"

namespace hc::audio {

DecodedSound DecodeOgg(std::span<const uint8_t> bytes) {
  DecodedSound out;
  OggMemoryReader reader{bytes};
  // Opened as a stream, without seek or tell: a seekable open first walks the whole chain of
  // links, and libvorbisfile 1.3.7 leaks the headers of a link when a later one is damaged
  // (the upstream bug). Read front to back, a damaged link ends the sound instead, and the
  // links before it still play.
  if (int rc = reader.Open(false); rc != 0) {
    out.error = OggOpenError(rc);
    return out;
  }
  OggVorbis_File& file = reader.file;
  vorbis_info* info = ov_info(&file, -1);
  out.channels = info ? info->channels : 0;
  out.frequency = info ? static_cast<int>(info->rate) : 0;
  if (out.channels != 1 && out.channels != 2) {
    out.error = std::to_string(out.channels) + " channels; only mono and stereo are played";
    ov_clear(&file);
    return out;
  }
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
