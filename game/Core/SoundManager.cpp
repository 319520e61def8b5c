/*
 * Plays music through one source, single effects through one shared source and loops through a
 * list of sources that grows on demand, and keeps the player's sound, haptic and invert-Y
 * settings. The static setters change the cached value and PlayerPrefs, while the volume and mute
 * methods call them and then also update the live sources. Awake loads the stored settings,
 * applies them and indexes the clips by name. Effects requested by name go through PlayOn, which
 * finds the clip and picks the source.
 */
#include "game/Core/SoundManager.h"

#include <algorithm>

#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/Core/SoundNames.h"
#include "game/Utils/StringConst.h"

namespace hc {

using SC = StringConst;

// A key that was never stored reads as 0, so each switch starts out false.
bool SoundManager::ReadFlag(const char* key) { return PlayerPrefs::GetInt(key, 0) == 1; }
void SoundManager::WriteFlag(const char* key, bool value) {
  PlayerPrefs::SetInt(key, value ? 1 : 0);
}

void SoundManager::soundFXVolume(float v) {
  soundFXVolume_ = v;
  PlayerPrefs::SetFloat(SC::SAVE_SOUND_EFFECT_VOLUME, v);
}
void SoundManager::musicVolume(float v) {
  musicVolume_ = v;
  PlayerPrefs::SetFloat(SC::SAVE_MUSIC_VOLUME, v);
}
void SoundManager::videoVolume(float v) {
  videoVolume_ = v;
  PlayerPrefs::SetFloat(SC::SAVE_VIDEO_VOLUME, v);
}
void SoundManager::IsMusicMute(bool v) {
  IsMusicMute_ = v;
  WriteFlag(SC::SAVE_MUTE_MUSIC, v);
}
void SoundManager::IsFxMuted(bool v) {
  IsFxMuted_ = v;
  WriteFlag(SC::SAVE_MUTE_SOUND_EFFECT, v);
}
void SoundManager::IsHapticDisabled(bool v) {
  IsHapticDisabled_ = v;
  WriteFlag(SC::SAVE_DISABLE_HAPTIC, v);
}
void SoundManager::InvertY(bool v) {
  InvertY_ = v;
  WriteFlag(SC::SAVE_INVERT_Y, v);
}

void SoundManager::Awake() {
  dontDestroyOnLoad = true;
  GameSingleton<SoundManager>::Awake();
  if (InstanceIfExists() != this) return;  // a copy that is on its way out

  // The volumes are loaded through their setters, so on a first run the default of 1 is also
  // written to PlayerPrefs. The switches below are read straight into their fields.
  soundFXVolume(PlayerPrefs::GetFloat(SC::SAVE_SOUND_EFFECT_VOLUME, defaultVolumeValue));
  musicVolume(PlayerPrefs::GetFloat(SC::SAVE_MUSIC_VOLUME, defaultVolumeValue));
  videoVolume(PlayerPrefs::GetFloat(SC::SAVE_VIDEO_VOLUME, defaultVolumeValue));
  IsMusicMute_ = ReadFlag(SC::SAVE_MUTE_MUSIC);
  IsFxMuted_ = ReadFlag(SC::SAVE_MUTE_SOUND_EFFECT);
  IsHapticDisabled_ = ReadFlag(SC::SAVE_DISABLE_HAPTIC);
  InvertY_ = ReadFlag(SC::SAVE_INVERT_Y);
  SetMusicVolme(musicVolume_);
  SetMusicMute(IsMusicMute_);
  SetSoundMute(IsFxMuted_);
  for (const auto& clip : audioClips)
    if (clip) dictAudios.emplace(clip->name(), clip);  // the first clip of a name wins
}

void SoundManager::Update() {
  // A duration of zero or less means that no fade is running.
  if (lerpDuration <= 0) return;
  // The fraction is capped at 1, so a late frame cannot overshoot toLerp. Fading from 0.2 to 1.0
  // over 2 seconds, one second in gives t = 0.5 and a volume of 0.6.
  float t = std::min(1.f, (Time::time - startLerp) / lerpDuration);
  float value = fromLerp + (toLerp - fromLerp) * t;
  if (AudioSource* fx = defaultAudioSourceFx()) fx->volume = value;
  if (value >= toLerp) lerpDuration = 0;
}

AudioClipPtr SoundManager::GetAudio(const std::string& audio_name) {
  if (audio_name.empty()) return nullptr;
  if (auto it = dictAudios.find(audio_name); it != dictAudios.end()) return it->second;
  for (const auto& clip : audioClips) {
    if (!clip) break;  // an empty entry ends the catalogue
    if (clip->name() == audio_name) {
      // Reached when the index has no such name, for instance before Awake has filled it or for a
      // clip added to the catalogue afterwards. Storing the hit spares the next call this scan.
      dictAudios.emplace(audio_name, clip);
      return clip;
    }
  }
  return nullptr;
}

// Finds a source that is idle or already holds this clip, and adds a new one when there is none.
// Sources are never removed from the list, so it grows to the largest number of loops that had to
// play at once.
AudioSource* SoundManager::GetAvailableLoopAudioSource(const std::string& soundfx) {
  AudioSource* chosen = nullptr;
  for (auto& ref : listLoopAudioSource) {
    AudioSource* s = ref.Get();
    if (!s) continue;
    bool holdsIt = s->clip && s->clip->name() == soundfx;
    if (!s->isPlaying() || holdsIt) {
      // Every source holding the clip is stopped, even if a later one is chosen, so the same loop
      // does not play twice. If the first source plays "rain" and the second is idle, asking for
      // "rain" stops the first and returns the second.
      if (holdsIt) s->Stop();
      chosen = s;  // the last candidate wins
    }
  }
  if (chosen) return chosen;
  // Without a holder set in the scene, new sources go on the manager's own object.
  GameObject* holder = loopAudioSourceTf ? loopAudioSourceTf.Get() : gameObject();
  AudioSource* made = holder->AddComponent<AudioSource>();
  listLoopAudioSource.emplace_back(made);
  return made;
}

void SoundManager::PlayOn(const std::string& soundfx, bool isLoop, Play mode) {
  AudioClipPtr clip = GetAudio(soundfx);
  AudioSource* fx = defaultAudioSourceFx();
  if (!fx) return;
  if (!isLoop) {
    // The mute switch is copied on each play, which also ends a mute set through
    // SetSoundMuteWithOutSave.
    fx->mute = IsFxMuted_;
    fx->loop = false;
    fx->clip = clip;
    if (mode == Play::OneShot) {
      // One-shots are handed their clip directly and can overlap. An unknown name gives a null
      // clip and plays nothing.
      if (clip) fx->PlayOneShot(clip, soundFXVolume_);
    } else {
      // Plays from the source's single clip slot, so a new sound replaces the one before it.
      fx->Play();
    }
    return;
  }
  AudioSource* source = GetAvailableLoopAudioSource(soundfx);
  source->mute = IsFxMuted_;
  source->loop = true;
  source->clip = clip;
  source->Play();
}

void SoundManager::PlaySoundFx(const std::string& soundfx, bool isLoop) {
  PlayOn(soundfx, isLoop, Play::OneShot);
}
void SoundManager::PlaySoundFxInControl(const std::string& soundfx, bool isLoop) {
  PlayOn(soundfx, isLoop, Play::Restart);
}
void SoundManager::Click() { PlaySoundFx(SoundNames::TapButton, false); }

void SoundManager::PlayMusic() {
  if (AudioSource* m = defaultAudioSourceMusic()) m->Play();
}
void SoundManager::PlayMusic(const std::string& sound) {
  AudioSource* m = defaultAudioSourceMusic();
  if (!m) {
    Log::Error("SoundManager on '", gameObject()->name, "': no music source; '", sound,
               "' cannot play");
    return;
  }
  // An unknown name yields null, which still replaces the previous clip.
  m->clip = GetAudio(sound);
  m->Play();
}
void SoundManager::StopMusic() {
  if (AudioSource* m = defaultAudioSourceMusic()) m->Stop();
}

void SoundManager::PlaySoundFxWithGivenAudioSource(AudioSource* audioSource) {
  if (!audioSource) return;
  // A muted effect is still started, only silently. This source is not in the manager's list, so a
  // later change of the mute switch reaches it at the next call here.
  audioSource->mute = IsFxMuted_;
  audioSource->Play();
}
void SoundManager::StopGivenAudioSource(AudioSource* audioSource) {
  if (audioSource) audioSource->Stop();
}
void SoundManager::StopSoundFxNotLoop() {
  if (AudioSource* fx = defaultAudioSourceFx()) fx->Stop();
}
void SoundManager::StopLoopSoundFx(const std::string& sound) {
  for (auto& ref : listLoopAudioSource) {
    AudioSource* s = ref.Get();
    if (!s) continue;
    // An empty name matches every looping source. Stopped sources stay in the list, where
    // GetAvailableLoopAudioSource finds them idle and reuses them.
    if (sound.empty() || (s->clip && s->clip->name() == sound)) s->Stop();
  }
}
void SoundManager::StopAllSoundFx() {
  StopSoundFxNotLoop();
  StopLoopSoundFx();
}

void SoundManager::SetSoundFxVolume(float volume) {
  soundFXVolume(volume);
  if (AudioSource* fx = defaultAudioSourceFx()) fx->volume = volume;
  for (auto& ref : listLoopAudioSource)
    if (AudioSource* s = ref.Get()) s->volume = volume;
}
void SoundManager::SetMusicVolme(float volume) {
  musicVolume(volume);
  if (AudioSource* m = defaultAudioSourceMusic()) m->volume = volume;
}
void SoundManager::SetMusicMute(bool isMuted) {
  IsMusicMute(isMuted);
  if (AudioSource* m = defaultAudioSourceMusic()) m->mute = isMuted;
}
void SoundManager::SetSoundMute(bool isMuted) {
  IsFxMuted(isMuted);
  SetSoundMuteWithOutSave(isMuted);
}
// Changes the live sources but not the cached switch or PlayerPrefs, so the player's own choice is
// kept and IsFxMuted still reports it.
void SoundManager::SetSoundMuteWithOutSave(bool isMuted) {
  if (AudioSource* fx = defaultAudioSourceFx()) fx->mute = isMuted;
  for (auto& ref : listLoopAudioSource)
    if (AudioSource* s = ref.Get()) s->mute = isMuted;
}
void SoundManager::SetDisableHaptic(bool is_disabled) { IsHapticDisabled(is_disabled); }

void SoundManager::PlayHaptic(HapticPreset type) {
  if (IsHapticDisabled_) return;
  // The preset has to be set first, because the play call takes no argument.
  Haptics::SetFallbackPreset(type);
  Haptics::PlayFallbackPreset();
}
// Adds no strength of its own: the preset passed in decides how it feels, as in PlayLongHaptic.
void SoundManager::PlayLightHaptic(HapticPreset type) { PlayHaptic(type); }
void SoundManager::PlayLongHaptic(HapticPreset type) { PlayHaptic(type); }

// Only clips and object references come from scene files; volumes and switches come from
// PlayerPrefs.
void SoundManager::Describe(Fields<SoundManager>& f) {
  f.Add("audioClips", &SoundManager::audioClips)
      .Add("default_audio_source_fx", &SoundManager::default_audio_source_fx)
      .Add("default_audio_source_music", &SoundManager::default_audio_source_music)
      .Add("loopAudioSourceTf", &SoundManager::loopAudioSourceTf);
}

}  // namespace hc
