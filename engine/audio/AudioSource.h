#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// Plays clips on a game object. Its main clip (Play) and any number of one-shots (PlayOneShot)
// sound together; volume, mute, loop and pitch reach the voices at the end of the frame they were
// set in. A source whose object is deactivated, or that is disabled or destroyed, falls silent
// and does not resume by itself.
class AudioSource : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<AudioSource>& f);
  AudioSource();
  AudioSource(const AudioSource& other);  // the settings, not what is playing
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1.f;        // 0 to 1
  float pitch = 1.f;         // 0.1 to 3; also changes how long a clip lasts
  bool mute = false;         // a muted source plays on, unheard
  bool loop = false;         // the main clip only
  bool playOnAwake = false;  // play `clip` each time the source becomes live

  // Starts `clip` from its beginning, replacing the main clip that was playing (one-shots go on).
  // A source that is not live logs a warning and plays nothing; a null clip just stops the main
  // clip.
  void Play();
  // Plays `oneShot` once over whatever the source plays, its volume scaled by `volumeScale`.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.f);
  // Ends the main clip and every one-shot.
  void Stop();
  // The main clip or a one-shot is still sounding (muted ones included).
  bool isPlaying() const { return mainVoice_ != 0 || !oneShots_.empty(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  VoiceSettings Settings() const;
  // The mixer reported a voice of this source as ended.
  void VoiceEnded(uint64_t voice);

  uint32_t sourceId_;
  uint64_t mainVoice_ = 0;
  std::vector<uint64_t> oneShots_;
  VoiceSettings sent_;  // what the mixer was last told
  bool registered_ = false;
};

}  // namespace hc
