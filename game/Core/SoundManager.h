#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldsFwd.h"
#include "engine/platform/Haptics.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// The game's one audio service: music, effects by clip name, the player's volumes and switches.
// It survives scene loads. The settings are class-wide so they can be read before it exists;
// every setter stores its value at once.
class SoundManager : public GameSingleton<SoundManager> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<SoundManager>& f);
  static constexpr float defaultVolumeValue = 1.f;

  static float soundFXVolume() { return soundFXVolume_; }
  static void soundFXVolume(float v);
  static float musicVolume() { return musicVolume_; }
  static void musicVolume(float v);
  static float videoVolume() { return videoVolume_; }
  static void videoVolume(float v);
  static bool IsMusicMute() { return IsMusicMute_; }
  static void IsMusicMute(bool v);
  static bool IsFxMuted() { return IsFxMuted_; }
  static void IsFxMuted(bool v);
  static bool IsHapticDisabled() { return IsHapticDisabled_; }
  static void IsHapticDisabled(bool v);
  static bool InvertY() { return InvertY_; }
  static void InvertY(bool v);

  // Scene data.
  std::vector<AudioClipPtr> audioClips;  // the catalogue; a clip's name is its key
  Ref<AudioSource> default_audio_source_fx;
  Ref<AudioSource> default_audio_source_music;
  Ref<GameObject> loopAudioSourceTf;  // where looping sources are made

  std::map<std::string, AudioClipPtr> dictAudios;
  std::vector<Ref<AudioSource>> listLoopAudioSource;
  // A fade of the effects source's volume; nothing in the game starts one.
  float fromLerp = 0, toLerp = 0, lerpDuration = 0, startLerp = 0;

  AudioSource* defaultAudioSourceFx() const { return default_audio_source_fx.Get(); }
  AudioSource* defaultAudioSourceMusic() const { return default_audio_source_music.Get(); }

  void PlaySoundFx(const std::string& soundfx, bool isLoop = false);
  void PlaySoundFxInControl(const std::string& soundfx, bool isLoop = false);
  void Click();
  void PlayMusic();
  void PlayMusic(const std::string& sound);
  void StopMusic();
  void PlaySoundFxWithGivenAudioSource(AudioSource* audioSource);
  void StopGivenAudioSource(AudioSource* audioSource);
  void StopSoundFxNotLoop();
  void StopLoopSoundFx(const std::string& sound = "");
  void StopAllSoundFx();
  void SetSoundFxVolume(float volume);
  void SetMusicVolme(float volume);
  void SetMusicMute(bool isMuted);
  void SetSoundMute(bool isMuted);
  void SetSoundMuteWithOutSave(bool isMuted);
  void SetDisableHaptic(bool is_disabled);
  void PlayHaptic(HapticPreset type);
  void PlayLightHaptic(HapticPreset type);
  void PlayLongHaptic(HapticPreset type);
  AudioClipPtr GetAudio(const std::string& audio_name);
  AudioSource* GetAvailableLoopAudioSource(const std::string& soundfx);

  void Update() override;

 protected:
  void Awake() override;

 private:
  enum class Play { OneShot, Restart };
  void PlayOn(const std::string& soundfx, bool isLoop, Play mode);
  static bool ReadFlag(const char* key);
  static void WriteFlag(const char* key, bool value);

  static inline float soundFXVolume_ = defaultVolumeValue;
  static inline float musicVolume_ = defaultVolumeValue;
  static inline float videoVolume_ = defaultVolumeValue;
  static inline bool IsMusicMute_ = false;
  static inline bool IsFxMuted_ = false;
  static inline bool IsHapticDisabled_ = false;
  static inline bool InvertY_ = false;
};

}  // namespace hc
