// Checks the sound catalogue as shipped in assets/sounds: every clip the game plays by name is
// there under exactly that name, decodes as audio of a sensible length, is audible and starts and
// ends without a click; the music loops last at least 30 s and wrap round without a seam; and
// nothing else lies in the folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"  // the decoder in Debian's libstb

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(HOUSECAT_ASSETS_DIR) / "sounds";

enum class Kind { kEffect, kMusic };

struct Required {
  const char* name;
  Kind kind;
};

// Every name the game code plays, written exactly as it asks for it.
constexpr Required kCatalogue[] = {
    {"SFX_TapButton", Kind::kEffect},         {"BGM_Chapter1_CoolCat", Kind::kMusic},
    {"BGM_Chapter1_SneakyCat", Kind::kMusic}, {"bgm_chapter2", Kind::kMusic},
    {"Angry_Female_01", Kind::kEffect},       {"Angry_Female_02", Kind::kEffect},
    {"SFX_CatMeowIdle1", Kind::kEffect},      {"SFX_CatMeowIdle2", Kind::kEffect},
    {"SFX_CatMeowIdle3", Kind::kEffect},      {"SFX_CatMeowIdle4", Kind::kEffect},
    {"Cat_Jump_01", Kind::kEffect},           {"SFX_CatAttackSwoosh2", Kind::kEffect},
    {"Skill_FlameFire", Kind::kEffect},       {"SFX_Skill_ElectricFire", Kind::kEffect},
    {"cannon_shot", Kind::kEffect},           {"SFX_CatMeowDead", Kind::kEffect},
    {"SFX_GlassBreak3", Kind::kEffect},       {"etfx_pop_balloon", Kind::kEffect},
    {"bowling_hit", Kind::kEffect},           {"robber_fat_grunt_1", Kind::kEffect},
    {"robber_slim_grunt_1", Kind::kEffect},   {"robber_fat_grunt_2", Kind::kEffect},
    {"robber_slim_grunt_2", Kind::kEffect},   {"robber_scream_loop", Kind::kEffect},
    {"SFX_CatScale", Kind::kEffect},
};

fs::path FileOf(const Required& clip) {
  return kSounds / (std::string(clip.name) + (clip.kind == Kind::kMusic ? ".ogg" : ".wav"));
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Decoded audio: interleaved 16-bit samples, or an error saying why the file is unusable.
struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
  std::string error;

  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

uint32_t Le(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  }
  return value;
}

// RIFF WAVE with integer 16-bit PCM; chunks other than "fmt " and "data" are skipped.
Pcm ReadWav(const fs::path& path) {
  Pcm pcm;
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    pcm.error = "not a RIFF WAVE file";
    return pcm;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = Le(bytes, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      pcm.error = "chunk \"" + id + "\" runs past the end of the file";
      return pcm;
    }
    if (id == "fmt " && size >= 16) {
      if (Le(bytes, body, 2) != 1 || Le(bytes, body + 14, 2) != 16) {
        pcm.error = "not 16-bit integer PCM";
        return pcm;
      }
      pcm.channels = static_cast<int>(Le(bytes, body + 2, 2));
      pcm.rate = static_cast<int>(Le(bytes, body + 4, 4));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        pcm.error = "data before the format chunk";
        return pcm;
      }
      pcm.samples.resize(size / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = static_cast<int16_t>(Le(bytes, body + 2 * i, 2));
      }
      return pcm;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  pcm.error = haveFormat ? "no data chunk" : "no format chunk";
  return pcm;
}

Pcm ReadOgg(const fs::path& path) {
  Pcm pcm;
  if (ReadBytes(path).compare(0, 4, "OggS") != 0) {
    pcm.error = "does not start with the Ogg signature";
    return pcm;
  }
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_filename(path.c_str(), &pcm.channels, &pcm.rate, &decoded);
  if (frames <= 0 || decoded == nullptr) {
    pcm.error = "Vorbis stream does not decode";
  } else {
    pcm.samples.assign(decoded,
                       decoded + static_cast<size_t>(frames) * static_cast<size_t>(pcm.channels));
  }
  std::free(decoded);
  return pcm;
}

// Each file is decoded once for all the checks.
const Pcm& Decoded(const Required& clip) {
  static std::map<std::string, Pcm> cache;
  auto found = cache.find(clip.name);
  if (found == cache.end()) {
    const fs::path path = FileOf(clip);
    Pcm pcm;
    if (!fs::exists(path)) {
      pcm.error = "missing";
    } else {
      pcm = clip.kind == Kind::kMusic ? ReadOgg(path) : ReadWav(path);
    }
    found = cache.emplace(clip.name, std::move(pcm)).first;
  }
  return found->second;
}

double Rms(const Pcm& pcm, size_t firstFrame, size_t frames, int channel) {
  double sum = 0.0;
  for (size_t f = firstFrame; f < firstFrame + frames; ++f) {
    const double s =
        pcm.samples[f * static_cast<size_t>(pcm.channels) + static_cast<size_t>(channel)];
    sum += s * s;
  }
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(frames, 1)));
}

int16_t At(const Pcm& pcm, size_t frame, int channel) {
  return pcm.samples[frame * static_cast<size_t>(pcm.channels) + static_cast<size_t>(channel)];
}

void PrintTo(const Required& clip, std::ostream* out) { *out << clip.name; }

class SoundClip : public ::testing::TestWithParam<Required> {};

TEST_P(SoundClip, DecodesAsAudibleAudioOfASensibleLength) {
  const Required& clip = GetParam();
  const Pcm& pcm = Decoded(clip);
  ASSERT_TRUE(pcm.error.empty()) << FileOf(clip) << ": " << pcm.error;

  if (clip.kind == Kind::kEffect) {
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_GE(pcm.Seconds(), 0.05);
    EXPECT_LE(pcm.Seconds(), 4.0);
  } else {
    EXPECT_GE(pcm.channels, 1);
    EXPECT_LE(pcm.channels, 2);
    EXPECT_GE(pcm.rate, 22050);
    EXPECT_GE(pcm.Seconds(), 30.0);
    EXPECT_LE(pcm.Seconds(), 180.0);
  }
  ASSERT_GT(pcm.Frames(), 0u);

  int peak = 0;
  size_t fullScale = 0;
  for (int16_t s : pcm.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    if (s >= 32767 || s <= -32767) ++fullScale;
  }
  EXPECT_GE(peak, 32768 / 10) << "peak below -20 dBFS";
  EXPECT_LE(fullScale, pcm.samples.size() / 10000) << "clipped";
  for (int c = 0; c < pcm.channels; ++c) {
    EXPECT_GE(Rms(pcm, 0, pcm.Frames(), c), 32768 * 0.003) << "channel " << c << " near silent";
  }
}

TEST_P(SoundClip, StartsAndEndsWithoutAClick) {
  const Required& clip = GetParam();
  const Pcm& pcm = Decoded(clip);
  ASSERT_TRUE(pcm.error.empty()) << FileOf(clip) << ": " << pcm.error;
  ASSERT_GT(pcm.Frames(), 1u);
  const size_t last = pcm.Frames() - 1;
  for (int c = 0; c < pcm.channels; ++c) {
    if (clip.kind == Kind::kEffect) {
      // A one-shot starts from silence and has died away by its last 2 ms (a clip cut short
      // stops on a click).
      EXPECT_LE(std::abs(At(pcm, 0, c)), 32768 / 100) << "starts on a click";
      int peak = 0;
      for (size_t f = 0; f <= last; ++f)
        peak = std::max(peak, std::abs(static_cast<int>(At(pcm, f, c))));
      const size_t tail = std::min(pcm.Frames(), static_cast<size_t>(pcm.rate / 500));
      EXPECT_LE(Rms(pcm, pcm.Frames() - tail, tail, c), 0.005 * peak) << "still sounding when cut";
    } else {
      // A loop's last sample leads into its first like any other pair of neighbours...
      double steps = 0.0;
      for (size_t f = 1; f <= last; ++f) {
        const double d = At(pcm, f, c) - At(pcm, f - 1, c);
        steps += d * d;
      }
      const double typicalStep = std::sqrt(steps / static_cast<double>(last));
      EXPECT_LE(std::abs(At(pcm, 0, c) - At(pcm, last, c)), 6.0 * typicalStep + 64.0)
          << "channel " << c << " jumps at the loop point";
      // ...and neither end fades: the level just before the wrap matches the level just after.
      const size_t quarter = static_cast<size_t>(pcm.rate / 4);
      const double head = Rms(pcm, 0, quarter, c),
                   tail = Rms(pcm, pcm.Frames() - quarter, quarter, c);
      EXPECT_LE(std::max(head, tail), 4.0 * std::min(head, tail) + 1.0)
          << "channel " << c << " level at the loop point: start " << head << ", end " << tail;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SoundClip, ::testing::ValuesIn(kCatalogue),
                         [](const ::testing::TestParamInfo<Required>& info) {
                           return std::string(info.param.name);
                         });

TEST(SoundFolder, HoldsOnlyCatalogueClipsUnderTheirExactNames) {
  std::set<std::string> expected;
  for (const Required& clip : kCatalogue) expected.insert(FileOf(clip).filename().string());
  ASSERT_TRUE(fs::is_directory(kSounds)) << kSounds;
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    const std::string file = entry.path().filename().string();
    if (file == "CATALOGUE.md") continue;
    EXPECT_TRUE(expected.count(file))
        << file << " is not a catalogue clip (names are case-sensitive)";
  }
}

TEST(SoundFolder, NoTwoClipsAreTheSameSound) {
  // Variants drawn at random (the four meows, the two grumbles) must really differ.
  std::map<std::vector<int16_t>, std::string> seen;
  for (const Required& clip : kCatalogue) {
    const Pcm& pcm = Decoded(clip);
    if (!pcm.error.empty()) continue;  // reported by the per-clip checks
    const auto [where, fresh] = seen.emplace(pcm.samples, clip.name);
    EXPECT_TRUE(fresh) << clip.name << " is a copy of " << where->second;
  }
}

TEST(SoundFolder, ListingDescribesEveryClip) {
  const std::string listing = ReadBytes(kSounds / "CATALOGUE.md");
  ASSERT_FALSE(listing.empty()) << "CATALOGUE.md missing";
  for (const Required& clip : kCatalogue) {
    EXPECT_NE(listing.find("`" + std::string(clip.name) + "`"), std::string::npos) << clip.name;
  }
}

}  // namespace
