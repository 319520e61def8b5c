// soundgen: renders every sound effect and music loop of the game by synthesis.
//
//   soundgen SOUNDS_DIR MUSIC_WAV_DIR [NAME...]
//
// Effects are written as SOUNDS_DIR/<name>.wav (mono, 22050 Hz, 16-bit). Music loops are written
// as MUSIC_WAV_DIR/<name>.wav (stereo, 44100 Hz) for scripts/make-sounds.sh to encode into
// SOUNDS_DIR/<name>.ogg. With no NAME the whole catalogue is rendered and SOUNDS_DIR/CATALOGUE.md
// is rewritten; with names, only those clips.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Songs.h"

namespace {

using hc::soundgen::Buffer;
namespace sg = hc::soundgen;

// Renders a table of named clips to WAV files and, on a full run, writes a Markdown table
// describing them. The table is the single source: main walks it in order, calls each selected
// clip's generator, picks channel count, rate and folder from the music flag, and records one
// length per rendered clip. The Markdown writer then walks the same table and pairs entries with
// lengths by position alone, so both walks must keep the same order and the writer may run only
// after every clip has been visited.
struct Clip {
  const char* name;  // the clip name the game plays it by, also the file name
  // Decides four things together: two channels or one, the sample rate, the output folder, and the
  // extension listed in the catalogue.
  bool music;
  const char* what;
  const char* when;
  // Takes no arguments, so generators that need a variant number or a build are wrapped in lambdas
  // that fix it. The buffer must hold the samples of all channels, since main divides its size by
  // the channel count to get frames.
  std::function<Buffer()> make;
};

// Built once, on the first call, and returned by reference, so main and WriteCatalogue see the
// same entries in the same order.
const std::vector<Clip>& Catalogue() {
  static const std::vector<Clip> clips = {
      {"SFX_TapButton", false, "a soft short tap",
       "any button press, and the timed special-item offer opening", sg::TapButton},
      {"BGM_Chapter1_CoolCat", true,
       "relaxed jazz trio loop: electric piano, walking bass, brushes, vibraphone tune (F major)",
       "the home screen", sg::CoolCatLoop},
      {"BGM_Chapter1_SneakyCat", true,
       "sneaky tiptoeing loop: pizzicato strings, finger snaps, a clarinet tune (D minor)",
       "the house in the main mode", sg::SneakyCatLoop},
      {"bgm_chapter2", true,
       "tense night loop: heartbeat kick, ticking clock, pulsing bass, tremolo strings, music box "
       "(A minor)",
       "the Zude Ruzev night", sg::NightLoop},
      {"Angry_Female_01", false, "a woman grumbling crossly, wordless: \"hmph, ta-te-aoh, shm\"",
       "Doduze gets angry (one of two at random)", [] { return sg::AngryFemale(1); }},
      {"Angry_Female_02", false,
       "a woman complaining, wordless, rising then dragging: \"ua! te-ta-ho, aaeh\"",
       "Doduze gets angry (one of two at random)", [] { return sg::AngryFemale(2); }},
      {"SFX_CatMeowIdle1", false, "a plain \"mee-ow\"",
       "the cat's idle meow (one of four at random)", [] { return sg::CatMeowIdle(1); }},
      {"SFX_CatMeowIdle2", false, "a short rolled chirp, \"mrrp?\"",
       "the cat's idle meow (one of four at random)", [] { return sg::CatMeowIdle(2); }},
      {"SFX_CatMeowIdle3", false, "a long plaintive \"meeeaaow\"",
       "the cat's idle meow (one of four at random)", [] { return sg::CatMeowIdle(3); }},
      {"SFX_CatMeowIdle4", false, "a low questioning \"mrao?\" rising at the end",
       "the cat's idle meow (one of four at random)", [] { return sg::CatMeowIdle(4); }},
      {"Cat_Jump_01", false, "paws pushing off, a swish of fur and a tiny chirp", "the cat jumps",
       sg::CatJump},
      {"SFX_CatAttackSwoosh2", false, "a swoosh of a paw through the air",
       "the cat swipes, drops or throws what it carries", sg::Swoosh},
      {"Skill_FlameFire", false, "gas catching light, then a roaring, crackling flame",
       "the cat uses the gas special item", sg::FlameFire},
      {"SFX_Skill_ElectricFire", false, "an electric buzz with falling zaps and sparks",
       "the cat fires the electric gun", sg::ElectricFire},
      {"cannon_shot", false, "a toy cannon's boom",
       "each ball of the cannon special item (seven in a row)", sg::CannonShot},
      {"SFX_CatMeowDead", false, "a long falling, rasping wail", "the cat is knocked out",
       sg::CatMeowKnockedOut},
      {"SFX_GlassBreak3", false, "glass shattering: a crack, ringing shards, pieces skittering",
       "a household object breaks", sg::GlassBreak},
      {"etfx_pop_balloon", false, "a balloon popping", "a balloon bursts", sg::BalloonPop},
      {"bowling_hit", false, "a bowling ball rolling in, the strike and the pins clattering down",
       "the bowling-ball trap strikes a thief", sg::BowlingStrike},
      {"robber_fat_grunt_1", false, "a deep, raspy man's \"whoa - oof - uhhh\"",
       "the fat thief falls over", [] { return sg::ThiefFallGrunt(sg::ThiefBuild::kFat); }},
      {"robber_slim_grunt_1", false, "a lighter man's \"whoa - oof - uhhh\"",
       "the slim thief falls over", [] { return sg::ThiefFallGrunt(sg::ThiefBuild::kSlim); }},
      {"robber_fat_grunt_2", false, "a deep, raspy man's \"ugh!\"", "the fat thief is hit",
       [] { return sg::ThiefHitGrunt(sg::ThiefBuild::kFat); }},
      {"robber_slim_grunt_2", false, "a lighter man's \"ugh!\"", "the slim thief is hit",
       [] { return sg::ThiefHitGrunt(sg::ThiefBuild::kSlim); }},
      {"robber_scream_loop", false, "a man's long wavering scream, fading out",
       "a thief is struck by a special weapon (played once)", sg::ThiefScream},
      {"SFX_CatScale", false,
       "a reward jingle: a quick run up a bright scale onto a ringing chord, with glitter",
       "the reward popup appears", sg::RewardScale},
  };
  return clips;
}

// Takes frames, not samples: 33075 frames at 22050 Hz give "1.50 s". The cast to double keeps the
// fraction that an integer division would drop.
std::string Length(size_t frames, int rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frames) / rate);
  return text;
}

// Needs one length for every catalogue entry, in catalogue order, because the loop indexes
// `lengths` without checking its size. Returns false if the file can't be opened or closed.
bool WriteCatalogue(const std::string& path, const std::vector<std::string>& lengths) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fprintf(
      file,
      "# Sounds\n\n"
      "Every sound the game plays, by the clip name the code asks the sound manager for.\n"
      "All are synthesized by `tools/soundgen`; `scripts/make-sounds.sh` regenerates the\n"
      "whole set (this file included). Effects are mono 22050 Hz 16-bit WAV; the three music\n"
      "loops are stereo 44100 Hz OGG Vorbis and loop seamlessly end to start.\n\n"
      "| Clip | File | Length | What it is | Plays when |\n"
      "|---|---|---|---|---|\n");
  const auto& clips = Catalogue();
  for (size_t i = 0; i < clips.size(); ++i) {
    const Clip& c = clips[i];
    // Music is listed as .ogg although main writes .wav, since the table names the encoded file
    // the game uses. The texts go in unescaped, so a "|" in a description would split its table
    // cell.
    std::fprintf(file, "| `%s` | %s%s | %s | %s | %s |\n", c.name, c.name,
                 c.music ? ".ogg" : ".wav", lengths[i].c_str(), c.what, c.when);
  }
  // Closing flushes what is still buffered, so a write that fails at that point is reported too.
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name and the two folders make three arguments; clip names are optional.
  if (argc < 3) {
    std::fprintf(stderr, "usage: soundgen SOUNDS_DIR MUSIC_WAV_DIR [NAME...]\n");
    return 2;
  }
  const std::string soundsDir = argv[1], musicDir = argv[2];
  // With exactly three arguments the range is empty, which stands for "render everything".
  const std::vector<std::string> only(argv + 3, argv + argc);
  std::vector<std::string> lengths;
  int failures = 0;
  for (const Clip& clip : Catalogue()) {
    // Names must match whole and in the same case. The loop runs over the catalogue, so the order
    // of the names doesn't matter and a repeated name renders once.
    if (!only.empty() && std::find(only.begin(), only.end(), clip.name) == only.end()) continue;
    const Buffer samples = clip.make();
    const int channels = clip.music ? 2 : 1;
    const int rate = clip.music ? sg::kMusicRate : sg::kEffectRate;
    const std::string path = (clip.music ? musicDir : soundsDir) + "/" + clip.name + ".wav";
    // A stereo buffer of 88200 samples is 44100 frames, one second at 44100 Hz.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // The empty check comes first, so WriteWav is never called without samples.
    if (samples.empty() || !sg::WriteWav(path, samples, channels, rate)) {
      std::fprintf(stderr, "soundgen: could not render or write %s\n", path.c_str());
      // A failure is only counted, and the remaining clips are still rendered.
      ++failures;
    }
    // Added even after a failure; skipping it would shift every later length onto the wrong row.
    lengths.push_back(Length(frames, rate));
    std::printf("%-24s %s\n", clip.name, lengths.back().c_str());
  }
  // With names given, `lengths` covers only the selected clips and can't be matched to the
  // catalogue by index, so the test on `only` must come first.
  if (only.empty() && !WriteCatalogue(soundsDir + "/CATALOGUE.md", lengths)) {
    std::fprintf(stderr, "soundgen: could not write %s/CATALOGUE.md\n", soundsDir.c_str());
    ++failures;
  }
  // Exit status 1 means at least one clip or the catalogue failed, while 2 is kept for wrong
  // usage, so a calling script can tell them apart.
  return failures == 0 ? 0 : 1;
}
