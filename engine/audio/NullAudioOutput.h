#pragma once

#include <span>
#include <vector>

namespace hc {

class AudioSystem;

// An output with no device behind it: it mixes only when asked, so a test decides exactly which
// stretch of sound it hears. While it lives the frame clock leaves the voices alone.
class NullAudioOutput {
 public:
  explicit NullAudioOutput(AudioSystem& audio);
  ~NullAudioOutput();
  NullAudioOutput(const NullAudioOutput&) = delete;
  NullAudioOutput& operator=(const NullAudioOutput&) = delete;

  // The next `frames` stereo frames, interleaved left, right; valid until the next call.
  std::span<const float> Render(int frames);

 private:
  AudioSystem& audio_;
  std::vector<float> buffer_;
};

}  // namespace hc
