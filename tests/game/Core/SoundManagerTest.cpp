/*
 * Drives a SoundManager built by a real scene load and reads the outcome from its audio sources
 * and from PlayerPrefs. MakeManager registers scene 0, loads it and returns the instance, so saved
 * values that a test wants read at start must be written before that call. Sounds are asked for by
 * clip name: single effects and music play on the two default sources, while loops take sources
 * from a list that grows when needed. The catalogue test does without a manager and asks the
 * engine's clip library directly.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc::test {
namespace {

// Builds a mono clip at 8000 samples a second, so 1 s is 8000 samples. The level is constant at
// 0.25, which is enough because the tests look at play state and names, not at the sound.
AudioClipPtr Tone(const std::string& name, float seconds = 1.f) {
  std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.25f);
  return AudioClip::Create(name, std::move(samples), 1, 8000);
}

class SoundManagerTest : public EngineTest {
 protected:
  // A sound manager as the scene sets it up: two default sources and a holder for loops.
  SoundManager* MakeManager() {
    // The builder runs on each load of scene 0, not just once. The test that loads the scene again
    // relies on this to get a second manager.
    SceneManager::RegisterScene("Home", 0, [](Scene&) {
      GameObject* g = GameObject::Create("SoundManager");
      auto* sm = g->AddComponent<SoundManager>();
      sm->default_audio_source_fx =
          GameObject::Create("fx", g->transform())->AddComponent<AudioSource>();
      sm->default_audio_source_music =
          GameObject::Create("music", g->transform())->AddComponent<AudioSource>();
      sm->loopAudioSourceTf = GameObject::Create("loops", g->transform());
      sm->audioClips = {Tone("SFX_TapButton"), Tone("loopA"), Tone("loopB"),
                        Tone("BGM_Chapter1_CoolCat")};
    });
    SceneManager::LoadScene(0);
    return SoundManager::Instance();
  }
};

TEST_F(SoundManagerTest, FirstStartStoresTheVolumesAndReadsOnlyOneAsTrue) {
  // Only 1 counts as true, so the 2 stored here must read as not muted, while the 1 for music
  // reads as muted.
  PlayerPrefs::SetInt("Mute.SFX", 2);
  PlayerPrefs::SetInt("Mute.Music", 1);
  SoundManager* sm = MakeManager();
  // The fallback of -1 would come back if the key were absent, so reading 1 proves that the start
  // wrote the volume.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFX.Volume", -1), 1.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music.Volume", -1), 1.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Video.Volume", -1), 1.f);
  EXPECT_FALSE(SoundManager::IsFxMuted());
  EXPECT_TRUE(SoundManager::IsMusicMute());
  EXPECT_TRUE(sm->defaultAudioSourceMusic()->mute);
  EXPECT_FALSE(SoundManager::IsHapticDisabled());
  EXPECT_FALSE(SoundManager::InvertY());
}

TEST_F(SoundManagerTest, LoopingSourcesAreReusedPerClipAndGrowWhenAllAreBusy) {
  SoundManager* sm = MakeManager();
  sm->PlaySoundFx("loopA", true);
  // The same clip asked for twice shares one source, so repeated calls don't pile up copies of a
  // loop.
  sm->PlaySoundFx("loopA", true);
  ASSERT_EQ(sm->listLoopAudioSource.size(), 1u);
  EXPECT_TRUE(sm->listLoopAudioSource[0]->isPlaying());
  EXPECT_TRUE(sm->listLoopAudioSource[0]->loop);

  sm->PlaySoundFx("loopB", true);  // the only source is busy with another clip
  ASSERT_EQ(sm->listLoopAudioSource.size(), 2u);
  EXPECT_EQ(sm->listLoopAudioSource[1]->clip->name(), "loopB");

  sm->StopLoopSoundFx("loopA");
  EXPECT_FALSE(sm->listLoopAudioSource[0]->isPlaying());
  EXPECT_TRUE(sm->listLoopAudioSource[1]->isPlaying());
  // Both sources are candidates (one idle, one holding the clip); the last one is restarted.
  sm->PlaySoundFx("loopB", true);
  EXPECT_EQ(sm->listLoopAudioSource.size(), 2u);
  EXPECT_FALSE(sm->listLoopAudioSource[0]->isPlaying());
  EXPECT_TRUE(sm->listLoopAudioSource[1]->isPlaying());
  // Without a name the call stops the loops of all clips. The sources stay in the list for reuse.
  sm->StopLoopSoundFx();
  for (auto& s : sm->listLoopAudioSource) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, MutingWithoutSavingLastsUntilTheNextEffect) {
  SoundManager* sm = MakeManager();
  sm->SetSoundMuteWithOutSave(true);
  EXPECT_TRUE(sm->defaultAudioSourceFx()->mute);
  EXPECT_FALSE(SoundManager::IsFxMuted());
  // Playing an effect applies the saved setting to the source again. Nothing was saved as muted,
  // so the temporary mute ends here.
  sm->Click();
  EXPECT_FALSE(sm->defaultAudioSourceFx()->mute);
  EXPECT_TRUE(sm->defaultAudioSourceFx()->isPlaying());

  sm->SetSoundMute(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Mute.SFX"), 1);
  // This loop source is created after the mute was saved, so it shows that new sources take on the
  // setting too.
  sm->PlaySoundFx("loopA", true);
  EXPECT_TRUE(sm->listLoopAudioSource[0]->mute);

  // One call has to reach the default source, the loop sources that already exist and the saved
  // value.
  sm->SetSoundFxVolume(0.25f);
  EXPECT_FLOAT_EQ(sm->defaultAudioSourceFx()->volume, 0.25f);
  EXPECT_FLOAT_EQ(sm->listLoopAudioSource[0]->volume, 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFX.Volume"), 0.25f);
}

TEST_F(SoundManagerTest, ClipLookupAndMusic) {
  SoundManager* sm = MakeManager();
  size_t cached = sm->dictAudios.size();
  EXPECT_EQ(sm->GetAudio(""), nullptr);
  EXPECT_EQ(sm->GetAudio("nope"), nullptr);
  EXPECT_EQ(sm->dictAudios.size(), cached);  // misses are not cached
  ASSERT_NE(sm->GetAudio("loopA"), nullptr);

  sm->PlayMusic("BGM_Chapter1_CoolCat");
  EXPECT_TRUE(sm->defaultAudioSourceMusic()->isPlaying());
  sm->StopMusic();
  EXPECT_FALSE(sm->defaultAudioSourceMusic()->isPlaying());
  sm->PlaySoundFx("nope");  // unknown: nothing plays, nothing breaks
  EXPECT_FALSE(sm->defaultAudioSourceFx()->isPlaying());
}

TEST_F(SoundManagerTest, HapticsRespectThePlayersSwitch) {
  SoundManager* sm = MakeManager();
  std::vector<HapticPreset> played;
  Haptics::SetDevice([&](HapticPreset p) { played.push_back(p); });
  sm->PlayHaptic(HapticPreset::LightImpact);
  // The switch is checked when a haptic is played, so the long one after it never reaches the
  // device and only the first is recorded.
  sm->SetDisableHaptic(true);
  sm->PlayLongHaptic(HapticPreset::HeavyImpact);
  // The device callback holds a reference to the local list, so it is removed before the list goes
  // out of scope.
  Haptics::SetDevice(nullptr);
  EXPECT_EQ(played, (std::vector<HapticPreset>{HapticPreset::LightImpact}));
  EXPECT_EQ(PlayerPrefs::GetInt("Disable.Haptic"), 1);
}

TEST_F(SoundManagerTest, TheFirstManagerSurvivesSceneLoads) {
  SoundManager* sm = MakeManager();
  SceneManager::LoadScene(0);  // brings a second one, which removes itself
  // The extra manager is counted only after a frame, which gives its removal time to take effect.
  Step();
  EXPECT_EQ(SoundManager::Instance(), sm);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Every name the game plays decodes from assets/sounds through the engine's clip library.
TEST_F(SoundManagerTest, TheWholeCatalogueLoadsFromTheAssets) {
  for (std::string_view name : SoundNames::All) {
    AudioClipPtr clip = AudioSystem::Get().clips().Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    // A clip can decode without error and still be nearly empty, so a minimum length is asked for
    // as well.
    EXPECT_GT(clip->length(), 0.05f) << name;
  }
  EXPECT_GE(AudioSystem::Get().clips().Get(SoundNames::MusicHouse)->length(), 30.f);
  // A clip that loads but logs a warning on the way also fails the test.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace hc::test
