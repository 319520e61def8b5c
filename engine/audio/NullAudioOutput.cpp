/*
 * Counts as an attached output for its whole lifetime and fills a reused buffer from the mixer on
 * request; a negative frame count yields an empty span.
 */
#include "engine/audio/NullAudioOutput.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace hc {

NullAudioOutput::NullAudioOutput(AudioSystem& audio) : audio_(audio) { audio_.AttachOutput(); }

NullAudioOutput::~NullAudioOutput() { audio_.DetachOutput(); }

std::span<const float> NullAudioOutput::Render(int frames) {
  frames = std::max(frames, 0);
  buffer_.assign(2 * static_cast<size_t>(frames), 0.f);
  audio_.mixer().Mix(buffer_.data(), frames);
  return buffer_;
}

}  // namespace hc
