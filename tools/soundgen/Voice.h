#pragma once

// A voice: a harmonic source whose every harmonic is weighted by the resonances of a vocal tract
// (the formants), plus breath noise through the same resonances. Gliding the pitch and moving
// the formants from one vowel to another gives meows, grumbles, grunts and screams.

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace hc::soundgen {

// The first four formant frequencies of a vowel, in Hz, for an adult man's vocal tract. A
// smaller tract (a woman, a cat) scales them up through VoiceShape::tractScale.
struct Formants {
  float f1, f2, f3, f4;
};

namespace vowel {
inline constexpr Formants kA{730, 1090, 2440, 3400};   // "father"
inline constexpr Formants kE{530, 1840, 2480, 3500};   // "bed"
inline constexpr Formants kI{270, 2290, 3010, 3700};   // "see"
inline constexpr Formants kO{570, 840, 2410, 3300};    // "law"
inline constexpr Formants kU{300, 870, 2240, 3300};    // "boot"
inline constexpr Formants kUh{640, 1190, 2390, 3400};  // "cup"
inline constexpr Formants kAe{660, 1720, 2410, 3400};  // "cat"
inline constexpr Formants kM{250, 1000, 2200, 3300};   // closed lips, a hummed "m"
}  // namespace vowel

struct VoiceShape {
  float seconds = 0.5f;
  Curve pitch;                                     // fundamental in Hz over time
  Curve loudness;                                  // 0..1 over time
  std::vector<std::pair<float, Formants>> vowels;  // (time, vowel) keyframes, eased between
  float tractScale = 1.0f;                         // multiplies every formant frequency
  float bandwidth = 1.0f;  // multiplies formant bandwidths: larger is duller and more nasal
  float tilt = 1.0f;       // harmonic k has amplitude k^-tilt before the formants
  float breath = 0.05f;    // share of breath noise
  float vibratoHz = 5.0f;
  float vibratoCents = 0.0f;
  float wanderCents = 0.0f;  // slow random pitch drift, the unsteadiness of a real voice
  float creak = 0.0f;        // 0..1 period doubling: vocal fry, growl
  Curve flutter;             // 0..1 over time, fast random loudness wobble: a trill, a rolled "r"
  float flutterHz = 30.0f;
  uint64_t seed = 1;
};

Buffer Speak(const VoiceShape& shape, int sampleRate);

// A syllable of wordless speech: an optional consonant-like onset, then a voiced vowel glide.
enum class Onset { kNone, kBreath, kPlosive, kHiss };

struct Syllable {
  float at;       // start of the vowel, seconds into the utterance
  float seconds;  // length of the vowel
  Onset onset;
  Formants from, to;
  float pitchFrom, pitchTo;
  float loud;  // 0..1
};

// Speaks the syllables with the voice quality of `voice` (its pitch, loudness, vowels and length
// are replaced per syllable).
Buffer SpeakSyllables(const std::vector<Syllable>& syllables, const VoiceShape& voice,
                      int sampleRate);

}  // namespace hc::soundgen
