/*
 * Turns a game object's sound settings into mixer commands, each tagged with the source's id and,
 * for playback, a voice number from AudioSystem. The numbers are kept until VoiceEnded, Stop or,
 * for the main voice, a new Play drops them, so isPlaying answers without asking the mixer. Stop
 * does nothing unless registered_ is set, which is why OnDisable calls it before Unregister.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace hc {

namespace {
uint32_t NextSourceId() {
  static uint32_t last = 0;
  return ++last;
}
}  // namespace

AudioSource::AudioSource() : sourceId_(NextSourceId()) {}

// A fresh id keeps commands for the copy from reaching the original's voices; the voice records
// and registered_ start at their defaults.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      mute(other.mute),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      sourceId_(NextSourceId()) {}

AudioSource::~AudioSource() {
  if (!registered_ || !Engine::Exists()) return;
  if (AudioSystem* audio = Engine::Get().FindSystem<AudioSystem>()) {
    audio->mixer().Stop(sourceId_);
    audio->Unregister(this);
  }
}

VoiceSettings AudioSource::Settings() const { return {volume, pitch, mute, loop}; }

void AudioSource::OnEnable() {
  AudioSystem::Get().Register(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Get().Unregister(this);
}

void AudioSource::Play() {
  HC_CHECK(isLive(), "the AudioSource on '", gameObject() ? gameObject()->name : std::string("?"),
           "' cannot play while the source is disabled or its object inactive");
  AudioSystem& audio = AudioSystem::Get();
  sent_ = Settings();
  // Voice 0 stands for no main clip; NextVoice increments before it returns, so its numbers start
  // at 1.
  if (!clip) {
    mainVoice_ = 0;
    audio.mixer().Play(sourceId_, 0, nullptr, sent_);  // ends the main voice
    return;
  }
  // If voice 8 replaces voice 7, a late end report for 7 no longer matches mainVoice_ and leaves
  // the new clip marked as playing.
  mainVoice_ = audio.NextVoice();
  audio.mixer().Play(sourceId_, mainVoice_, clip, sent_);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  // Must precede the check below, whose message calls oneShot->name().
  if (!oneShot) return;  // a clip that was not found: its name is already in the log
  HC_CHECK(isLive(), "the AudioSource on '", gameObject() ? gameObject()->name : std::string("?"),
           "' cannot play '", oneShot->name(),
           "' while the source is disabled or its object inactive");
  AudioSystem& audio = AudioSystem::Get();
  sent_ = Settings();
  uint64_t voice = audio.NextVoice();
  oneShots_.push_back(voice);
  audio.mixer().PlayOneShot(sourceId_, voice, std::move(oneShot), volumeScale, sent_);
}

void AudioSource::Stop() {
  if (!registered_) return;
  mainVoice_ = 0;
  oneShots_.clear();
  AudioSystem::Get().mixer().Stop(sourceId_);
}

void AudioSource::VoiceEnded(uint64_t voice) {
  if (voice == mainVoice_) mainVoice_ = 0;
  std::erase(oneShots_, voice);
}

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Add("clip", &AudioSource::clip)
      .Add("volume", &AudioSource::volume)
      .Add("pitch", &AudioSource::pitch)
      .Add("mute", &AudioSource::mute)
      .Add("loop", &AudioSource::loop)
      .Add("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace hc
