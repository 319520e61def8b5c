/*
 * Turns note text into pitches and beats, and gathers rendered sounds into a circular stereo loop.
 * Place adds each sound to dry left and right channels and to a mono reverb send, all exactly one
 * loop long; Mix then runs the send through two rooms, adds the result to the dry channels and
 * normalises. All placing must come before Mix, which reads the three channels without changing
 * them.
 */
#include "tools/soundgen/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace hc::soundgen {

float Pitch(const std::string& name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0f;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  // Accidentals add up, so "Bbb4" drops two semitones.
  for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) {
    semitone += name[i] == '#' ? 1 : -1;
  }
  // Exactly one octave digit from 0 to 8 must remain, so "A10" gives zero.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0f;
  // "C#3" gives 12 * 4 + 1 = 49, which is 20 semitones below A4 at 69 and so about 138.6 Hz.
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

std::vector<Note> ReadLine(const std::string& text, float beatsPerBar) {
  std::vector<Note> notes;
  std::stringstream bars(text);
  std::string bar;
  float barStart = 0.0f;
  int barNumber = 1;
  // A "|" as the very last character adds no bar, while an empty bar in the middle fails the
  // length check below.
  while (std::getline(bars, bar, '|')) {
    std::stringstream tokens(bar);
    std::string token;
    float beat = barStart;
    while (tokens >> token) {
      const size_t colon = token.find(':');
      // A missing or unreadable length becomes 0 and is rejected below along with negative ones.
      const float beats =
          colon == std::string::npos ? 0.0f : std::strtof(token.c_str() + colon + 1, nullptr);
      const std::string name = token.substr(0, colon);
      const float hz = name == "r" ? 0.0f : Pitch(name);
      if (beats <= 0.0f || (name != "r" && hz <= 0.0f)) {
        std::fprintf(stderr, "soundgen: bad note \"%s\" in bar %d\n", token.c_str(), barNumber);
        return {};
      }
      if (hz > 0.0f) notes.push_back({beat, beats, hz});
      beat += beats;
    }
    if (std::fabs(beat - barStart - beatsPerBar) > 1e-4f) {
      std::fprintf(stderr, "soundgen: bar %d holds %.3f beats, not %.3f\n", barNumber,
                   beat - barStart, beatsPerBar);
      return {};
    }
    // The next bar starts from the nominal length, not from `beat`, so rounding within a bar is
    // not carried along.
    barStart += beatsPerBar;
    ++barNumber;
  }
  return notes;
}

std::vector<float> Chord(const std::string& names) {
  std::vector<float> pitches;
  std::stringstream tokens(names);
  std::string name;
  while (tokens >> name) pitches.push_back(Pitch(name));
  return pitches;
}

// The order of the members matters: Seconds reads bpm_ while frames_ is being set, and the three
// buffers take their size from frames_.
Song::Song(float bpm, int bars, float beatsPerBar, float swing, uint64_t seed)
    : bpm_(bpm),
      bars_(bars),
      beatsPerBar_(beatsPerBar),
      swing_(swing),
      rng_(seed),
      frames_(static_cast<size_t>(
          Samples(Seconds(beatsPerBar * static_cast<float>(bars)), kMusicRate))),
      left_(frames_, 0.0f),
      right_(frames_, 0.0f),
      send_(frames_, 0.0f) {}

float Song::SwungBeat(float beat) const {
  // The off-beat eighth moves later by `swing` of a beat; the rest of the beat is squeezed or
  // stretched around it.
  const float whole = std::floor(beat);
  // Rounding down also suits a beat just below 0, which counts as the end of the beat before.
  const float frac = beat - whole;
  // With swing 0.16, beat 1.5 moves to 1.66 and 1.75 to 1.83, while whole beats stay put.
  const float middle = 0.5f + swing_;
  const float moved =
      frac < 0.5f ? frac / 0.5f * middle : middle + (frac - 0.5f) / 0.5f * (1.0f - middle);
  return whole + moved;
}

void Song::Place(const Buffer& sound, float beat, float gain, float pan, float reverb) {
  // Equal-power panning: the centre gives about 0.71 on both sides, so a sound keeps its loudness
  // as it moves across.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;
  const float gl = gain * std::cos(angle), gr = gain * std::sin(angle);
  const long start = std::lround(Seconds(SwungBeat(beat)) * static_cast<float>(kMusicRate));
  const long frames = static_cast<long>(frames_);
  for (size_t i = 0; i < sound.size(); ++i) {
    // The second remainder wraps a negative start: -10 in a loop of 1000 frames becomes 990. The
    // loop must hold at least one frame, and a sound longer than the loop overlaps itself.
    const size_t at =
        static_cast<size_t>(((start + static_cast<long>(i)) % frames + frames) % frames);
    left_[at] += gl * sound[i];
    right_[at] += gr * sound[i];
    send_[at] += reverb * gain * sound[i];
  }
}

namespace {

// A small room after Schroeder and Moorer: four damped combs in parallel, then two all-passes,
// with the right channel's delays a little longer than the left's for width.
class Room {
 public:
  explicit Room(int spread) {
    static constexpr std::array<int, 4> kCombs{1116, 1188, 1277, 1356};
    static constexpr std::array<int, 2> kAllPasses{556, 441};
    for (size_t i = 0; i < kCombs.size(); ++i)
      combs_[i].line.assign(static_cast<size_t>(kCombs[i] + spread), 0.0f);
    for (size_t i = 0; i < kAllPasses.size(); ++i)
      allPasses_[i].line.assign(static_cast<size_t>(kAllPasses[i] + spread), 0.0f);
  }

  float Process(float x) {
    float wet = 0.0f;
    for (Line& c : combs_) {
      const float delayed = c.line[c.pos];
      // A low-pass inside the feedback makes high frequencies die sooner. The feedback of 0.8
      // stays below 1, so the tail always fades.
      c.damped = delayed * (1.0f - kDamp) + c.damped * kDamp;
      c.line[c.pos] = x + c.damped * kFeedback;
      c.pos = (c.pos + 1) % c.line.size();
      wet += delayed;
    }
    for (Line& a : allPasses_) {
      const float delayed = a.line[a.pos];
      a.line[a.pos] = wet + delayed * 0.5f;
      a.pos = (a.pos + 1) % a.line.size();
      // `wet` changes only after the line has stored its old value, since both steps need the same
      // input.
      wet = delayed - wet;
    }
    return 0.25f * wet;
  }

 private:
  static constexpr float kFeedback = 0.8f;
  static constexpr float kDamp = 0.3f;
  struct Line {
    std::vector<float> line;
    size_t pos = 0;
    float damped = 0.0f;
  };
  std::array<Line, 4> combs_;
  std::array<Line, 2> allPasses_;
};

}  // namespace

Buffer Song::Mix(float peak) {
  // The room runs over the loop twice and only the second pass is kept: by then its tail is the
  // tail of the loop's own end, exactly what the start hears when the loop comes round.
  Room roomLeft(0), roomRight(23);
  Buffer out(2 * frames_, 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < frames_; ++i) {
      const float wl = roomLeft.Process(send_[i]);
      const float wr = roomRight.Process(send_[i]);
      // The first pass only fills the delay lines.
      if (pass == 1) {
        out[2 * i] = left_[i] + wl;
        out[2 * i + 1] = right_[i] + wr;
      }
    }
  }
  Normalize(out, peak);
  return out;
}

}  // namespace hc::soundgen
