#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hc {

namespace audio {
class StreamSource;
}

class AudioClip;
// Clips never change once made, so the game and the audio thread share them freely.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound in memory: interleaved float samples in [-1, 1], mono or stereo, at the rate it was
// recorded at (the mixer resamples while it plays). An OGG track longer than kStreamAfterSeconds
// (music) stays compressed instead and is decoded in small blocks as it plays: data() then holds
// only its first block.
class AudioClip {
 public:
  static constexpr float kStreamAfterSeconds = 10.f;

  // Null, with an error line, for a channel count other than 1 or 2, a rate outside 1 000 to
  // 384 000 Hz, or samples that do not fill whole frames.
  static AudioClipPtr Create(std::string name, std::vector<float> samples, int channels,
                             int frequency);

  // Reads a WAV or an OGG Vorbis file (told apart by their first bytes, not the extension). The
  // clip is named after the file's stem. Null with an error line naming the file when it cannot.
  static AudioClipPtr Load(const std::filesystem::path& path);
  // The same from bytes in memory; `source` names them in the error line.
  static AudioClipPtr Decode(std::string name, std::span<const uint8_t> bytes,
                             const std::string& source);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames: samples per channel.
  int64_t samples() const;
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  // Interleaved: left, right, left, ... for stereo.
  const std::vector<float>& data() const { return data_; }
  // The compressed track a streamed clip decodes from; null for a clip wholly in memory.
  const std::shared_ptr<const audio::StreamSource>& stream() const { return stream_; }

 private:
  // Create's checks, with `what` naming the clip or its file in the error line.
  static AudioClipPtr Make(std::string name, std::vector<float> samples, int channels,
                           int frequency, const std::string& what);
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
      : name_(std::move(name)),
        data_(std::move(data)),
        channels_(channels),
        frequency_(frequency) {}

  // A streamed OGG track, or nothing when the bytes are no long track.
  static AudioClipPtr Stream(std::string name, std::span<const uint8_t> bytes);

  std::string name_;
  std::vector<float> data_;
  std::shared_ptr<const audio::StreamSource> stream_;
  int channels_;
  int frequency_;
};

}  // namespace hc
