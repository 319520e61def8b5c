/*
 * Renders clips with known sample values and compares the output with sums worked out by hand. The
 * source tests go through AudioSystem, with NullAudioOutput handing over frames on request;
 * without an output, the frame clock moves the clips on. Starting and stopping show in the next
 * Render, while changes to fields such as volume and mute are followed by a Step before they are
 * checked. The last tests use an AudioMixer directly, once with a second thread doing the mixing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"

namespace hc {
namespace {

constexpr int kRate = 48000;

// A clip holding one value throughout: what the mixer makes of it is easy to predict.
AudioClipPtr Constant(const char* name, float value, int frames, int channels = 1,
                      int rate = kRate) {
  // Samples are interleaved, so a clip needs frames * channels values.
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(frames * channels), value),
                           channels, rate);
}

// Frames [from, to) of a stereo buffer all hold `value` on both channels.
::testing::AssertionResult Holds(std::span<const float> out, float value, size_t from = 0,
                                 size_t to = SIZE_MAX) {
  // Cuts the default SIZE_MAX down to the buffer's length in frames, half its sample count. An
  // empty range passes.
  to = std::min(to, out.size() / 2);
  for (size_t i = 2 * from; i < 2 * to; ++i)
    if (std::abs(out[i] - value) > 1e-6f)
      return ::testing::AssertionFailure() << "frame " << i / 2 << (i % 2 ? " right" : " left")
                                           << " is " << out[i] << ", expected " << value;
  return ::testing::AssertionSuccess();
}

class AudioSourceTest : public test::EngineTest {
 protected:
  // `object` is the owner of the source made last; a second call replaces it, and the first object
  // is then reached only through its source.
  AudioSource* MakeSource(const char* name = "Radio") {
    object = GameObject::Create(name);
    return object->AddComponent<AudioSource>();
  }
  GameObject* object = nullptr;
};

TEST_F(AudioSourceTest, OneShotOverlaysThePlayingClipAndMuteSilencesIt) {
  AudioSource* source = MakeSource();
  NullAudioOutput output(AudioSystem::Get());
  source->clip = Constant("Music", 0.25f, kRate);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Constant("SFX_TapButton", 0.5f, 480), 0.5f);

  EXPECT_TRUE(Holds(output.Render(240), 0.5f));  // 0.25 + 0.5 * 0.5
  // The one-shot has 480 frames and the first Render took 240 of them, so it ends exactly in the
  // middle of this buffer.
  auto next = output.Render(480);
  EXPECT_TRUE(Holds(next, 0.5f, 0, 240));
  EXPECT_TRUE(Holds(next, 0.25f, 240));  // the one-shot is over, the main clip goes on
  Step();
  EXPECT_TRUE(source->isPlaying());

  source->mute = true;
  // The fields are plain data; a frame has to run to carry them to voices that are already
  // playing.
  Step();
  EXPECT_TRUE(Holds(output.Render(64), 0.f));
  EXPECT_TRUE(source->isPlaying());  // muted, not stopped
  source->mute = false;
  source->volume = 0.5f;
  Step();
  // 0.25 * 0.5: the new volume applies to the running clip without another Play.
  EXPECT_TRUE(Holds(output.Render(64), 0.125f));
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipAndStopEndsOneShotsToo) {
  AudioSource* source = MakeSource();
  NullAudioOutput output(AudioSystem::Get());
  std::vector<float> ramp(100);
  // Each frame's value tells its position: frame 50 holds 0.5. Had the old voice gone on next to
  // the new one, the first sample after the restart would be 0.5 and not 0.
  for (int i = 0; i < 100; ++i) ramp[i] = i / 100.f;
  source->clip = AudioClip::Create("Ramp", ramp, 1, kRate);
  source->Play();
  output.Render(50);
  source->Play();
  EXPECT_FLOAT_EQ(output.Render(1)[0], 0.f);  // from the start again, not mixed with the old one

  source->PlayOneShot(Constant("Meow", 0.5f, kRate));
  source->Stop();
  // True at once, without a Step in between.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Holds(output.Render(64), 0.f));
}

TEST_F(AudioSourceTest, WithoutAnOutputClipsEndOnTheFrameClock) {
  AudioSource* source = MakeSource();
  source->clip = Constant("Loop", 0.1f, kRate);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Constant("Glass", 0.1f, kRate / 10));  // 0.1 s
  AudioSource* other = MakeSource("Bell");
  other->clip = Constant("Bell", 0.1f, kRate / 10);
  other->Play();

  // Nothing renders in this test, so only the passing frames can end a clip. The bell lasts 0.1 s:
  // it still plays at 0.05 s and is over at 0.15 s.
  Advance(0.05);
  EXPECT_TRUE(other->isPlaying());
  Advance(0.1);
  EXPECT_FALSE(other->isPlaying());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(AudioSystem::Get().mixer().voiceCount(), 1u);  // ended voices are gone, the loop is not
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SourcesThatStopTakingPartFallSilent) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, AudioSource*)> act;
  };
  const Case cases[] = {
      {"object deactivated", [](GameObject* g, AudioSource*) { g->SetActive(false); }},
      {"source disabled", [](GameObject*, AudioSource* s) { s->SetEnabled(false); }},
      {"object destroyed", [](GameObject* g, AudioSource*) { Destroy(g); }},
      {"source destroyed", [](GameObject*, AudioSource* s) { Destroy(s); }},
  };
  NullAudioOutput output(AudioSystem::Get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* source = MakeSource();
    // Two of the cases destroy the source or its object, after which the plain pointers must not
    // be used. The Refs turn false then and tell what is left to check and clean up.
    Ref<AudioSource> ref(source);
    Ref<GameObject> owner(object);
    source->clip = Constant("Music", 0.25f, kRate);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Constant("Meow", 0.25f, kRate));
    // 0.25 from the loop and 0.25 from the one-shot; both have to fall silent below.
    EXPECT_TRUE(Holds(output.Render(16), 0.5f));
    c.act(object, source);
    // Destroy takes effect with the frame, so the output is checked after it.
    Step();
    EXPECT_TRUE(Holds(output.Render(16), 0.f));
    if (ref) {
      EXPECT_FALSE(ref->isPlaying());
    }
    // Objects that survived their case are removed so the next one starts from silence.
    if (owner) Destroy(owner.Get());
    Step();
  }
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlayAndPlayOnAwakeStartsItWhenActivated) {
  AudioSource* source = MakeSource();
  NullAudioOutput output(AudioSystem::Get());
  source->clip = Constant("Music", 0.25f, kRate);
  object->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioSource on 'Radio' cannot play"));

  object->SetActive(true);
  EXPECT_FALSE(source->isPlaying());  // nothing was queued up while inactive
  object->SetActive(false);
  // The object has been active before, so this shows that playOnAwake acts on a later activation
  // too, not just on the first.
  source->playOnAwake = true;
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(Holds(output.Render(16), 0.25f));
}

TEST(AudioMixer, ResamplesByInterpolatingAndKeepsStereoApart) {
  AudioMixer mixer(kRate);
  std::vector<float> out(2 * 6);
  // Half the mixer's rate: every other output frame falls halfway between two clip frames.
  auto mono = AudioClip::Create("mono", {0.f, 0.4f, 0.8f, 0.4f}, 1, kRate / 2);
  // The first number is the source that Stop refers to, the second the single voice that is
  // reported when it ends.
  mixer.Play(1, 1, mono, {});
  mixer.Mix(out.data(), 6);
  // The clip is read at 0, 0.5, 1, 1.5, 2 and 2.5. The last value lies between 0.8 and 0.4, which
  // gives 0.6.
  const float expectedMono[] = {0.f, 0.2f, 0.4f, 0.6f, 0.8f, 0.6f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], expectedMono[i]) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], expectedMono[i]) << i;
  }
  mixer.Stop(1);

  auto stereo = AudioClip::Create("stereo", {0.5f, -0.5f, 0.25f, -0.25f}, 2, kRate);
  mixer.Play(2, 2, stereo, {.volume = 1.f, .pitch = 1.f, .mute = false, .loop = true});
  // The clip has two frames, so the third output frame is its first one again, with left and right
  // still apart.
  mixer.Mix(out.data(), 3);
  const float expectedStereo[] = {0.5f, -0.5f, 0.25f, -0.25f, 0.5f, -0.5f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], expectedStereo[i]) << i;
  mixer.Stop(2);

  // Doubled pitch goes through the clip twice as fast.
  mixer.PlayOneShot(3, 3, AudioClip::Create("fast", {0.f, 0.1f, 0.2f, 0.3f, 0.4f}, 1, kRate), 1.f,
                    {.volume = 1.f, .pitch = 2.f, .mute = false, .loop = false});
  // At pitch 2 the three output frames read clip frames 0, 2 and 4. That uses up all five, so the
  // voice is reported as ended right after this call.
  mixer.Mix(out.data(), 3);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_FLOAT_EQ(out[2], 0.2f);
  EXPECT_FLOAT_EQ(out[4], 0.4f);
  std::vector<AudioMixer::Ended> ended;
  mixer.TakeEnded(ended);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].voice, 3u);
}

TEST(AudioMixer, ClampsTheSumToFullScale) {
  AudioMixer mixer(kRate);
  for (uint32_t s = 1; s <= 3; ++s) mixer.Play(s, s, Constant("loud", 0.6f, 64), {});
  mixer.Play(4, 4, Constant("low", -0.9f, 64, 1), {});
  std::vector<float> out(2 * 8);
  mixer.Mix(out.data(), 8);
  // The clamp works on the finished sum. Clamping after each voice would give 1.0 - 0.9 = 0.1
  // instead.
  EXPECT_TRUE(Holds(out, 0.9f));  // 1.8 - 0.9
  mixer.Stop(4);
  mixer.Mix(out.data(), 8);
  EXPECT_TRUE(Holds(out, 1.f));
}

TEST(AudioMixer, ADeviceThreadMixesWhileTheGameThreadPostsCommands) {
  AudioMixer mixer(kRate);
  AudioClipPtr clip = Constant("tick", 0.25f, 256);
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> out(2 * 64);
    while (!done.load()) mixer.Mix(out.data(), 64);
  });
  std::vector<AudioMixer::Ended> ended;
  for (uint64_t i = 1; i <= 2000; ++i) {
    // Four sources share the 2000 voices, so a Stop, every seventh round, can end several
    // overlapping one-shots at once.
    mixer.PlayOneShot(static_cast<uint32_t>(i % 4), i, clip, 1.f, {});
    if (i % 7 == 0) mixer.Stop(static_cast<uint32_t>(i % 4));
    mixer.TakeEnded(ended);
  }
  for (uint32_t s = 0; s < 4; ++s) mixer.Stop(s);
  // The flag is set only after the stops have been posted, and the thread is joined before this
  // one calls Mix, so two threads never mix at the same time.
  done = true;
  device.join();
  std::vector<float> out(2 * 64);
  // Takes in any stops the device thread did not get to before it left its loop; after that no
  // voice may remain.
  mixer.Mix(out.data(), 64);
  EXPECT_TRUE(Holds(out, 0.f));
  EXPECT_EQ(mixer.voiceCount(), 0u);
  for (const auto& e : ended) EXPECT_EQ(e.clip, clip);
}

}  // namespace
}  // namespace hc
