/*
 * Checks how sound files become clips of interleaved float samples, and how clips are found by
 * name in a folder. Test WAV and OGG files are built in memory, decoded, and compared by channel
 * count, rate, frame count and samples. Input that cannot be used yields a null clip and a log
 * entry naming the file or clip and the fault, while sound that is cut short or damaged later on
 * is kept up to that point with a warning. The library tests write such files to a temporary
 * folder and then ask for them by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "AllowedDataFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/OggTestEncoder.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

using test::MakeWav;
using test::WavSpec;

// Takes ints so that letters, small numbers and values such as 0xff can stand in one list; each is
// reduced to its low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> b;
  for (int v : values) b.push_back(static_cast<uint8_t>(v));
  return b;
}

// Builds the string from the range of bytes, so zero bytes inside the sound data do not end it
// early.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST(AudioClip, WavSampleFormatsDecodeToFloats) {
  struct Case {
    const char* name;
    WavSpec spec;
    std::vector<float> expected;
  };
  // 8-bit WAV samples are unsigned with silence at 128, so 255 becomes (255 - 128) / 128 =
  // 127/128. The wider integer formats are signed.
  WavSpec pcm8{.bits = 8, .data = Bytes({0, 128, 255})};
  WavSpec pcm16{.data = test::Pcm16({-32768, 0, 16384})};
  // Three bytes per sample, lowest first: 00 00 80 is -8388608 and gives -1, 00 00 40 is half of
  // full scale, and ff ff ff is -1, the smallest step below zero, which tests the sign extension.
  WavSpec pcm24{.bits = 24, .data = Bytes({0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xff, 0xff, 0xff})};
  WavSpec pcm32{.bits = 32, .data = Bytes({0, 0, 0, 0x80, 0, 0, 0, 0x40})};
  WavSpec f32{.formatTag = 3, .bits = 32, .data = {}};
  for (float v : {0.25f, -0.75f}) {
    uint32_t u;
    // Copies the bits of the float into an integer, so they can be written as four bytes without
    // changing the value.
    std::memcpy(&u, &v, 4);
    test::Put32(f32.data, u);
  }
  WavSpec extStereo{
      .formatTag = 0xFFFE, .subFormat = 1, .channels = 2, .data = test::Pcm16({16384, -16384})};
  // RIFF chunks start at even offsets, so a chunk of odd size is followed by a padding byte. A
  // reader that does not skip it would look for the format chunk one byte too early.
  WavSpec padded{.data = test::Pcm16({8192}), .oddChunkFirst = true};
  const Case cases[] = {
      {"8-bit unsigned", pcm8, {-1.f, 0.f, 127.f / 128.f}},
      {"16-bit", pcm16, {-1.f, 0.f, 0.5f}},
      {"24-bit", pcm24, {-1.f, 0.5f, -1.f / 8388608.f}},
      {"32-bit integer", pcm32, {-1.f, 0.5f}},
      {"32-bit float", f32, {0.25f, -0.75f}},
      {"extensible stereo", extStereo, {0.5f, -0.5f}},
      {"odd-sized chunk before the format", padded, {0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    AudioClipPtr clip = AudioClip::Decode("tone", MakeWav(c.spec), "tone.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), c.spec.channels);
    EXPECT_EQ(clip->frequency(), 48000);
    ASSERT_EQ(clip->data().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(clip->data()[i], c.expected[i]);
    // A valid file must decode without a word in the log, not just give the right samples.
    EXPECT_EQ(log.entries().size(), 0u);
  }
}

TEST(AudioClip, LengthComesFromFramesAndRate) {
  WavSpec stereo{
      .channels = 2, .rate = 22050, .data = test::Pcm16(std::vector<int16_t>(2 * 11025))};
  AudioClipPtr clip = AudioClip::Decode("half", MakeWav(stereo), "half.wav");
  ASSERT_NE(clip, nullptr);
  // samples() counts frames, not single values: 22050 values in two channels are 11025 frames, and
  // at 22050 Hz those last 0.5 s.
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClip, CutShortDataPlaysWhatIsThereWithAWarning) {
  // The header promises 64 bytes more than the two samples that follow it.
  WavSpec cut{.data = test::Pcm16({100, 200}), .dataSizeExtra = 64};
  LogCapture log;
  AudioClipPtr clip = AudioClip::Decode("cut", MakeWav(cut), "cut.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cut.wav"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cut short"));
}

TEST(AudioClip, BadSoundFilesAreRefusedWithTheFileAndTheFault) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  // The size field of 12 covers "WAVE" and one chunk header of eight bytes: a well-formed file
  // with an empty data chunk and no format.
  std::vector<uint8_t> noFormat =
      Bytes({'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0});
  std::vector<uint8_t> noData = MakeWav({});
  noData.resize(noData.size() - 8);  // drop the empty data chunk's header
  std::vector<uint8_t> ogg = test::EncodeOgg(std::vector<float>(4410, 0.f), 1, 44100);
  // 40 bytes keep the start of the stream, enough to be taken for an OGG but not enough to read
  // its headers.
  std::vector<uint8_t> damagedOgg(ogg.begin(), ogg.begin() + 40);
  const Case cases[] = {
      {"not a sound file", Bytes({'I', 'D', '3', 4, 0, 0}), "neither a WAV nor an OGG"},
      {"no format chunk", noFormat, "no 'fmt ' chunk"},
      {"no data chunk", noData, "no 'data' chunk"},
      {"ADPCM", MakeWav({.formatTag = 2, .bits = 4, .data = {}}), "unsupported sample format"},
      {"surround", MakeWav({.channels = 6, .data = test::Pcm16({0, 0, 0, 0, 0, 0})}), "6 channels"},
      {"rate zero", MakeWav({.rate = 0, .data = test::Pcm16({0})}), "sample rate 0"},
      {"OGG cut inside its headers", damagedOgg, "Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(AudioClip::Decode("bad", c.bytes, "sounds/bad.xyz"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.entries().front().message;
    EXPECT_NE(line.find("bad"), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
  }
}

TEST(AudioClip, CreateRefusesWhatTheMixerCannotPlay) {
  struct Case {
    const char* name;
    size_t samples;
    int channels, frequency;
    const char* fault;
  };
  // Three values in two channels leave a frame without its right sample, which is why the count
  // must be a multiple of the channels.
  const Case cases[] = {
      {"three channels", 3, 3, 48000, "3 channels"},
      {"no rate", 2, 1, 0, "sample rate 0"},
      {"half a stereo frame", 3, 2, 48000, "whole frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("beep", std::vector<float>(c.samples), c.channels, c.frequency),
              nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "beep"));
  }
  // Samples that are not finite do not make the clip fail: they are replaced by silence, and the
  // value between them is kept.
  AudioClipPtr clip = AudioClip::Create("nan", {NAN, 0.5f, INFINITY}, 1, 48000);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->data(), (std::vector<float>{0.f, 0.5f, 0.f}));
}

TEST(AudioClip, OggVorbisDecodesToTheEncodedSound) {
  const int rate = 44100;
  const int frames = rate / 4;
  std::vector<float> sine(2 * frames);
  for (int i = 0; i < frames; ++i) {
    float v = 0.5f * std::sin(2.f * std::numbers::pi_v<float> * 440.f * i / rate);
    sine[2 * i] = v;
    sine[2 * i + 1] = -v;  // right is the left inverted: the channels must not be swapped or mixed
  }
  AudioClipPtr clip = AudioClip::Decode("sine", test::EncodeOgg(sine, 2, rate), "sine.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), rate);
  EXPECT_EQ(clip->samples(), frames);
  double power = 0, sumLR = 0;
  for (int i = 0; i < frames; ++i) {
    power += clip->data()[2 * i] * clip->data()[2 * i];
    sumLR += clip->data()[2 * i] + clip->data()[2 * i + 1];
  }
  // Just the left channel is summed. A quarter of a second holds 110 whole periods of 440 Hz, so
  // the expected value is that of a full sine, 0.5 / sqrt(2) or about 0.354; the tolerance allows
  // for lossy coding.
  double rms = std::sqrt(power / frames);
  EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03);
  EXPECT_NEAR(sumLR / frames, 0.0, 0.01);
}

// Links of a chained file play one after the other; a damaged link ends the sound there, and
// under the sanitizers nothing the decoder opened for the damaged link is left behind.
TEST(AudioClip, AChainedOggPlaysUpToADamagedLink) {
  const std::vector<float> quiet(2205, 0.1f);
  std::vector<uint8_t> chain;
  // Each link is a complete stream with its own serial number; appending one after the other makes
  // a chained file.
  for (int serial : {1, 2}) {
    std::vector<uint8_t> link = test::EncodeOgg(quiet, 1, 22050, serial);
    chain.insert(chain.end(), link.begin(), link.end());
  }
  // The third link keeps only its first page (the identification header) and a little more.
  std::vector<uint8_t> broken = test::EncodeOgg(quiet, 1, 22050, 3);
  chain.insert(chain.end(), broken.begin(), broken.begin() + 100);
  LogCapture log;
  AudioClipPtr clip = AudioClip::Decode("chain", chain, "chain.ogg");
  ASSERT_NE(clip, nullptr);
  // Two whole links of 2205 frames. The 4410 in the warning below is the same number, so the
  // damaged link added nothing.
  EXPECT_EQ(clip->samples(), 2 * 2205);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "chain.ogg: the stream is damaged after 4410 frames"));
}

TEST(AudioClipLibrary, FindsClipsByNameAndReportsAMissingOneOnce) {
  test::TempDir dir;
  test::AllowedDataFolder allowed(dir.path());
  WriteBytes(dir / "Meow.wav", MakeWav({.data = test::Pcm16(std::vector<int16_t>(4800, 1000))}));
  WriteBytes(dir / "Purr.ogg", test::EncodeOgg(std::vector<float>(2205, 0.1f), 1, 22050));
  WriteBytes(dir / "Both.wav", MakeWav({.data = test::Pcm16({1})}));
  // The two files named "Both" differ in rate, 48000 Hz for the WAV and 22050 Hz for the OGG, so
  // the rate tells which one was loaded.
  WriteBytes(dir / "Both.ogg", test::EncodeOgg(std::vector<float>(2205, 0.1f), 1, 22050));
  WriteBytes(dir / "Broken.wav", Bytes({'R', 'I', 'F', 'F'}));
  AudioClipLibrary library;
  library.SetFolder(dir.path());
  LogCapture log;

  AudioClipPtr meow = library.Get("Meow");
  ASSERT_NE(meow, nullptr);
  EXPECT_EQ(meow->name(), "Meow");
  EXPECT_FLOAT_EQ(meow->length(), 0.1f);
  EXPECT_EQ(library.Get("Meow"), meow);  // loaded once, then shared
  ASSERT_NE(library.Get("Purr"), nullptr);
  EXPECT_EQ(library.Get("Purr")->frequency(), 22050);
  ASSERT_NE(library.Get("Both"), nullptr);
  EXPECT_EQ(library.Get("Both")->frequency(), 22050);  // the .ogg is preferred
  EXPECT_TRUE(log.entries().empty());

  EXPECT_EQ(library.Get("Hiss"), nullptr);
  // The first miss is remembered, so asking again does not fill the log.
  EXPECT_EQ(library.Get("Hiss"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Hiss'"));

  // This file exists but ends after its first four bytes, so it is reported as an error of that
  // file and not as a missing clip.
  EXPECT_EQ(library.Get("Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.wav"));
  EXPECT_EQ(library.Get("../Meow"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot hold a path"));
  log.Clear();
  // An empty name means no sound: the answer is null, without a warning.
  EXPECT_EQ(library.Get(""), nullptr);
  EXPECT_TRUE(log.entries().empty());

  AudioClipPtr beep = AudioClip::Create("Hiss", std::vector<float>(10), 1, 48000);
  library.Add(beep);
  // The name was looked up in vain above; a clip added later must replace that remembered miss.
  EXPECT_EQ(library.Get("Hiss"), beep);
}

}  // namespace
}  // namespace hc
