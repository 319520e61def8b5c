#pragma once

// Arranging a music loop: notes are placed on a beat grid into a stereo mix that wraps around,
// so whatever rings past the last bar sounds again under the first and the loop has no seam.

#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Instruments.h"

namespace hc::soundgen {

// One note of a written line: where it starts and how long it lasts, in beats from the loop's
// start, and its pitch in Hz.
struct Note {
  float beat;
  float beats;
  float hz;
};

// Equal-tempered pitch of a note name: "A4" (440 Hz), "C#3", "Bb2". Zero for a malformed name.
float Pitch(const std::string& name);

// Reads a written line: bars separated by "|", each a run of "name:beats" tokens, "r" for a
// rest ("A4:1 C5:0.5 r:0.5 | ..."). Every bar must fill exactly `beatsPerBar`; a line that does
// not is reported on stderr and yields nothing.
std::vector<Note> ReadLine(const std::string& text, float beatsPerBar);

// The pitches of a chord voicing written as note names: "A3 C4 E4 G4".
std::vector<float> Chord(const std::string& names);

class Song {
 public:
  Song(float bpm, int bars, float beatsPerBar, float swing, uint64_t seed);

  float BeatsPerBar() const { return beatsPerBar_; }
  int Bars() const { return bars_; }
  float Seconds(float beats) const { return beats * 60.0f / bpm_; }
  Rng& Random() { return rng_; }

  // Places a rendered sound at `beat` (swung when swing is set), `pan` from -1 (left) to 1
  // (right), `reverb` the share sent to the room.
  void Place(const Buffer& sound, float beat, float gain, float pan, float reverb);

  // The finished loop: interleaved stereo at kMusicRate, exactly the loop's length, peak at
  // `peak`.
  Buffer Mix(float peak);

 private:
  float SwungBeat(float beat) const;

  float bpm_;
  int bars_;
  float beatsPerBar_;
  float swing_;
  Rng rng_;
  size_t frames_;
  Buffer left_, right_, send_;
};

}  // namespace hc::soundgen
