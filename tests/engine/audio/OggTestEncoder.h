#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hc::test {

// Encodes interleaved float samples as an OGG Vorbis file in memory (the way the asset tools make
// the game's .ogg sounds), so the decoder is tested on real encoder output. Files of different
// `serial`s put one after the other make a chained file.
inline std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate,
                                      int serial = 20261223) {
  std::vector<uint8_t> out;
  auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(page);

  const long frames = static_cast<long>(samples.size()) / channels;
  long at = 0;
  bool ended = false;
  while (!ended) {
    long n = std::min(1024L, frames - at);  // a call with 0 frames ends the stream
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int ch = 0; ch < channels; ++ch) buffer[ch][i] = samples[(at + i) * channels + ch];
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    at += n;
    ended = n == 0;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) append(page);
      }
    }
  }
  while (ogg_stream_flush(&os, &page) != 0) append(page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace hc::test
