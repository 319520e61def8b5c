#include "app/AudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace hc {

namespace {

// ALSA's library reports a missing sound card on stderr, several lines of it, before SDL gets to
// say so in one; those lines are held back while the default driver is tried.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioSystem& audio) {
  std::unique_ptr<AudioDevice> d(new AudioDevice(audio));
  std::string error;
  bool started;
  {
    QuietStderr quiet;
    started = d->Start(nullptr, error);
  }
  if (started) return d;
  std::string first = error;
  if (d->Start("dummy", error)) {
    Log::Info("Sound: no audio output (", first, "); playing to SDL's dummy driver, unheard");
    return d;
  }
  Log::Warning("Sound: no audio output (", first, "), not even SDL's dummy driver (", error,
               "); sounds run silently on the frame clock");
  return nullptr;
}

bool AudioDevice::Start(const char* driver, std::string& error) {
  if (SDL_AudioInit(driver) != 0) {
    error = SDL_GetError();
    return false;
  }
  initialised_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Pull;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_AudioQuit();
    initialised_ = false;
    return false;
  }
  rate_ = have.freq;
  driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown";
  // The mixer learns the rate before the first pull; the frame clock stops moving the voices.
  audio_.mixer().SetSampleRate(rate_);
  audio_.AttachOutput();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

AudioDevice::~AudioDevice() {
  if (device_) {
    // Closing waits for the callback to return, so the mixer is not used after this.
    SDL_CloseAudioDevice(device_);
    audio_.DetachOutput();
  }
  if (initialised_) SDL_AudioQuit();
}

void AudioDevice::Pull(void* self, Uint8* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  d->audio_.mixer().Mix(reinterpret_cast<float*>(stream),
                        bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace hc
