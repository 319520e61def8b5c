/*
 * Connects the sources to the mixer once per frame: BeginFrame brings ended voices back to their
 * sources, and Render sends out settings that changed. Sources are looked up by id, so a report
 * for one that has unregistered is dropped.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace hc {

AudioSystem& AudioSystem::Get() { return Engine::Get().System<AudioSystem>(); }

AudioSystem::AudioSystem() = default;

// Sources may outlive the system; clearing the flag keeps their destructors away from it.
AudioSystem::~AudioSystem() {
  for (auto& [id, source] : sources_) source->registered_ = false;
}

void AudioSystem::AttachOutput() { ++outputs_; }

void AudioSystem::DetachOutput() {
  if (outputs_ > 0) --outputs_;
}

void AudioSystem::Register(AudioSource* source) {
  sources_[source->sourceId_] = source;
  source->registered_ = true;
}

void AudioSystem::Unregister(AudioSource* source) {
  sources_.erase(source->sourceId_);
  source->registered_ = false;
}

void AudioSystem::BeginFrame() {
  if (outputs_ == 0) {
    clockFrames_ += static_cast<double>(Time::unscaledDeltaTime) * mixer_.sampleRate();
    int frames = static_cast<int>(std::floor(clockFrames_));
    // Keeps the fraction for the next frame: 801.6 frames advance 801 and carry 0.6.
    clockFrames_ -= frames;
    mixer_.Advance(frames);
  }
  mixer_.TakeEnded(ended_);
  for (const AudioMixer::Ended& e : ended_)
    if (auto it = sources_.find(e.source); it != sources_.end()) it->second->VoiceEnded(e.voice);
  ended_.clear();  // the last references to clips nobody else holds drop here
}

void AudioSystem::Render() {
  for (auto& [id, source] : sources_) {
    VoiceSettings now = source->Settings();
    const VoiceSettings& sent = source->sent_;
    if (now.volume != sent.volume || now.pitch != sent.pitch || now.mute != sent.mute ||
        now.loop != sent.loop) {
      // Recorded even when nothing plays, since the next Play sends the current settings anyway.
      source->sent_ = now;
      if (source->isPlaying()) mixer_.Apply(id, now);
    }
  }
}

}  // namespace hc
