#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

typedef struct OggVorbis_File OggVorbis_File;

namespace hc::audio {

struct OggMemoryReader;

// A long OGG Vorbis track kept compressed in memory: only its first block is decoded when it is
// loaded, the rest as it plays. Shared, unchanged, by every voice that plays it.
class StreamSource {
 public:
  // Frames decoded at load, so a voice starts (and comes round its loop) without decoding.
  static constexpr int64_t kHeadFrames = 16384;

  // Null with `error` set when the bytes are not a mono or stereo OGG Vorbis stream of known
  // length.
  static std::shared_ptr<const StreamSource> Open(std::vector<uint8_t> bytes, std::string& error);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t frames() const { return frames_; }
  // The first frames (up to kHeadFrames), interleaved.
  const std::vector<float>& head() const { return head_; }
  int64_t headFrames() const { return static_cast<int64_t>(head_.size()) / channels_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  StreamSource() = default;
  std::vector<uint8_t> bytes_;
  std::vector<float> head_;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
};

// One voice's place in a streamed track: the track's own decoder and the block it decoded last.
// Made on the game thread, read on the audio thread; Sample never allocates after the first block.
class StreamCursor {
 public:
  // Frames decoded at a time ahead of the play position.
  static constexpr int kBlockFrames = 4096;

  explicit StreamCursor(std::shared_ptr<const StreamSource> source);
  ~StreamCursor();
  StreamCursor(const StreamCursor&) = delete;
  StreamCursor& operator=(const StreamCursor&) = delete;

  // Channel `channel` of frame `at` (0 ≤ at < frames()). Reading moves forward through the track;
  // a frame behind the block (after a loop) or far ahead of it (after a stretch of mute) seeks.
  // Past a damaged part it reads silence.
  float Sample(int64_t at, int channel);

 private:
  void SeekTo(int64_t frame);
  // The next block, keeping the last frame of the one before (two neighbours are read at once).
  void DecodeBlock();

  std::shared_ptr<const StreamSource> source_;
  std::unique_ptr<OggMemoryReader> reader_;
  bool open_ = false;
  bool failed_ = false;
  std::vector<float> block_;  // interleaved frames [blockStart_, blockEnd_)
  int64_t blockStart_ = 0, blockEnd_ = 0;
};

}  // namespace hc::audio
