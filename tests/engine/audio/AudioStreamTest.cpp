#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "tests/engine/audio/OggTestEncoder.h"

namespace hc {
namespace {

constexpr int kRate = 22050;
constexpr float kSeconds = 11.f;  // past the length from which OGG tracks stream

// Whole periods on both channels (441 Hz and 315 Hz at 22 050 Hz), so the track loops seamlessly.
std::vector<float> Tone() {
  const int frames = static_cast<int>(kSeconds * kRate);
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(0.5f * std::sin(2.f * 3.14159265f * static_cast<float>(i % 50) / 50.f));
    s.push_back(0.4f * std::sin(2.f * 3.14159265f * static_cast<float>(i % 70) / 70.f));
  }
  return s;
}

TEST(AudioStream, LongOggTracksStreamAndShortOnesDecodeWhole) {
  const std::vector<uint8_t> ogg = test::EncodeOgg(Tone(), 2, kRate);
  AudioClipPtr music = AudioClip::Decode("music", ogg, "music.ogg");
  ASSERT_TRUE(music && music->stream());
  const audio::DecodedSound whole = audio::DecodeOgg(ogg);
  EXPECT_EQ(music->samples(), static_cast<int64_t>(whole.samples.size() / 2));
  EXPECT_EQ(music->data().size(), static_cast<size_t>(audio::StreamSource::kHeadFrames * 2))
      << "only the first block is decoded at load";

  AudioClipPtr blip = AudioClip::Decode(
      "blip", test::EncodeOgg(std::vector<float>(4410, 0.f), 1, 44100), "blip.ogg");
  ASSERT_TRUE(blip);
  EXPECT_FALSE(blip->stream());
}

// No bytes at all are refused by both readers before vorbisfile is asked to read from them (the
// sanitizer build caught a null source handed to memcpy).
TEST(AudioStream, AnEmptyOggStreamIsRefusedWithItsOwnError) {
  const std::vector<uint8_t> none;
  EXPECT_EQ(audio::DecodeOgg(none).error, "the OGG stream is empty");
  std::string error;
  EXPECT_EQ(audio::StreamSource::Open(none, error), nullptr);
  EXPECT_EQ(error, "the OGG stream is empty");
}

// A streamed track plays, and loops, sample for sample as the same track decoded whole: no gap
// and no click at the loop point, at the track's own rate and resampled, and after a muted
// stretch that the decoder skips.
TEST(AudioStream, StreamedMusicLoopsWithoutAGapOrAClick) {
  const std::vector<uint8_t> ogg = test::EncodeOgg(Tone(), 2, kRate);
  AudioClipPtr streamed = AudioClip::Decode("music", ogg, "music.ogg");
  ASSERT_TRUE(streamed && streamed->stream());
  AudioClipPtr whole = AudioClip::Create("whole", audio::DecodeOgg(ogg).samples, 2, kRate);
  ASSERT_TRUE(whole);
  const int64_t length = whole->samples();

  for (int mixRate : {kRate, 48000}) {
    SCOPED_TRACE(mixRate);
    AudioMixer a(mixRate), b(mixRate);
    VoiceSettings loop;
    loop.loop = true;
    a.Play(1, 1, streamed, loop);
    b.Play(1, 1, whole, loop);
    const double step = static_cast<double>(kRate) / mixRate;
    const int loopAt = static_cast<int>(static_cast<double>(length) / step);  // output frame
    const int total = loopAt + mixRate;  // a second past the loop point
    std::vector<float> outA, outB;
    std::vector<float> chunk(2 * 1000);
    for (int done = 0; done < total; done += 1000) {
      // Muted from 2 s to 5 s into the track: the place moves on without decoding.
      const bool mute = done >= 2 * mixRate && done < 5 * mixRate;
      VoiceSettings s = loop;
      s.mute = mute;
      a.Apply(1, s);
      b.Apply(1, s);
      a.Mix(chunk.data(), 1000);
      outA.insert(outA.end(), chunk.begin(), chunk.end());
      b.Mix(chunk.data(), 1000);
      outB.insert(outB.end(), chunk.begin(), chunk.end());
    }
    ASSERT_EQ(outA.size(), outB.size());
    for (size_t i = 0; i < outA.size(); ++i)
      ASSERT_NEAR(outA[i], outB[i], 1e-5f) << "frame " << i / 2 << " of " << outA.size() / 2;
    // Around the loop point the left channel moves no faster than its tone allows.
    const float steepest = 0.5f * 2.f * 3.14159265f / 50.f * static_cast<float>(step);
    for (int i = loopAt - 300; i < loopAt + 300; ++i)
      ASSERT_LT(std::fabs(outA[2 * (i + 1)] - outA[2 * i]), steepest * 1.5f) << "frame " << i;
    float loudest = 0;
    for (int i = loopAt - 50; i < loopAt + 50; ++i)
      loudest = std::max(loudest, std::fabs(outA[2 * i]));
    EXPECT_GT(loudest, 0.4f) << "sound, not silence, across the loop";
  }
}

}  // namespace
}  // namespace hc
