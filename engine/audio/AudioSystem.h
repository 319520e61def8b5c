#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace hc {

class AudioSource;

// The engine's sound: the mixer, the clips by name and the live sources.
//
// Who drives the mixer: an output (the desktop's sound device, or NullAudioOutput in tests) pulls
// from it on its own schedule. With no output attached the frame clock moves the voices on by each
// frame's real time, unheard, so clips still end and isPlaying reads as it would with sound.
class AudioSystem : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Audio;
  static AudioSystem& Get();

  AudioSystem();
  ~AudioSystem() override;

  AudioMixer& mixer() { return mixer_; }
  AudioClipLibrary& clips() { return clips_; }

  // An output starts or stops pulling from the mixer. Outputs must detach before the engine ends.
  void AttachOutput();
  void DetachOutput();
  bool hasOutput() const { return outputs_ > 0; }

  // Frame start: the frame clock (when no output is attached), then the voices that ended.
  void BeginFrame() override;
  // After LateUpdate: volume, mute, loop and pitch as the frame left them go to the mixer.
  void Render() override;

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  uint64_t NextVoice() { return ++lastVoice_; }

  AudioMixer mixer_;
  AudioClipLibrary clips_;
  std::unordered_map<uint32_t, AudioSource*> sources_;
  std::vector<AudioMixer::Ended> ended_;
  uint64_t lastVoice_ = 0;
  double clockFrames_ = 0.0;  // frames of the frame clock not yet advanced
  int outputs_ = 0;
};

}  // namespace hc
