#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace hc {

class AudioSystem;

// The sound card, fed by the engine's mixer from SDL's audio thread. SDL's choice of driver (or
// the one SDL_AUDIODRIVER names, such as "disk" with SDL_DISKAUDIOFILE to record what plays) is
// tried first; when it fails (no sound card) the silent "dummy" driver takes its place with one
// info line, so the game runs the same either way.
class AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;

  // Null only when not even the dummy driver opens; the game then runs on the frame clock.
  static std::unique_ptr<AudioDevice> Open(AudioSystem& audio);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::string& driver() const { return driver_; }
  int sampleRate() const { return rate_; }

 private:
  AudioDevice(AudioSystem& audio) : audio_(audio) {}
  bool Start(const char* driver, std::string& error);
  static void Pull(void* self, Uint8* stream, int bytes);

  AudioSystem& audio_;
  SDL_AudioDeviceID device_ = 0;
  std::string driver_;
  int rate_ = kSampleRate;
  bool initialised_ = false;
};

}  // namespace hc
