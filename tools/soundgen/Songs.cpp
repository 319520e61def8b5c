/*
 * Composes three looping pieces, each 16 bars of four beats, from note text and chord tables. Each
 * function sets up a Song with its own tempo, swing and seed, renders its notes with the band
 * instruments, places them with gain, pan and reverb share, and finishes with Mix. Loose and Touch
 * draw from the song's single random generator, so adding or removing one humanised note also
 * shifts the timing and loudness of those drawn after it.
 */
#include "tools/soundgen/Songs.h"

#include <string>
#include <utility>
#include <vector>

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Music.h"

namespace hc::soundgen {

namespace {

// One chord: its note names, in the form Chord reads, and how many beats it lasts.
struct Change {
  const char* voicing;
  float beats;
};

// A little unsteadiness so the band does not sound like a machine.
float Loose(Song& song, float beat, float beats = 0.01f) {
  // The default is at most about 6.5 ms either way at 92 beats a minute. The result may fall just
  // below 0 at the start of the loop, which Place wraps round to the end.
  return beat + song.Random().Range(-beats, beats);
}
// Only softens, to between 88 and 100 percent. The varied velocity also gives repeated hits
// different noise, because the instruments seed from it.
float Touch(Song& song, float velocity) { return velocity * song.Random().Range(0.88f, 1.0f); }

}  // namespace

Buffer CoolCatLoop() {
  // F major, ii-V turns, swung eighths at an easy 92 beats a minute.
  Song song(92, 16, 4, 0.16f, 500);
  // One chord a bar, except that two share the last bar; the lengths must add up to the song's 64
  // beats, because the loop below finds its place by summing them.
  const std::vector<Change> changes = {
      {"A3 C4 E4 G4", 4},  {"F#3 C4 E4 A4", 4},  {"Bb3 D4 F4 A4", 4}, {"Bb3 D4 E4 A4", 4},
      {"C4 E4 G4 B4", 4},  {"F#3 C4 E4 A4", 4},  {"Bb3 D4 F4 A4", 4}, {"Bb3 D4 E4 A4", 4},
      {"D4 F4 A4 C5", 4},  {"Db4 F4 G4 Bb4", 4}, {"C4 E4 G4 B4", 4},  {"F#3 C4 E4 A4", 4},
      {"Bb3 D4 F4 A4", 4}, {"Bb3 D4 E4 A4", 4},  {"A3 C4 E4 G4", 4},  {"Bb3 D4 F4 A4", 2},
      {"Bb3 D4 E4 A4", 2}};
  // A walking bass with one note a beat. The adjoining strings become one text, so each join needs
  // its "|" or space, and a single bar that does not hold four beats makes ReadLine drop the whole
  // part.
  const std::string bass =
      "F2:1 A2:1 C3:1 Db3:1 | D3:1 C3:1 A2:1 F#2:1 | G2:1 Bb2:1 D3:1 Db3:1 | C3:1 G2:1 E2:1 G#2:1 |"
      "A2:1 C3:1 E3:1 Eb3:1 | D3:1 A2:1 F#2:1 Ab2:1 | G2:1 A2:1 Bb2:1 B2:1 | C3:1 E2:1 G2:1 A2:1 |"
      "Bb2:1 C3:1 D3:1 B2:1 | Bb2:1 Db3:1 F2:1 G#2:1 | A2:1 G2:1 E2:1 C#2:1 | D2:1 F#2:1 A2:1 "
      "F#2:1 |"
      "G2:1 F2:1 D2:1 Db2:1 | C2:1 E2:1 G2:1 E2:1 | F2:1 A2:1 C3:1 A2:1 | G2:1 D2:1 C2:1 E2:1";
  // The last two notes of the eighth and sixteenth bars lead into the next phrase, the latter
  // across the loop point.
  const std::string melody =
      "r:1 A4:0.5 C5:0.5 E5:1.5 D5:0.5 | C5:1 A4:0.5 F#4:0.5 A4:2 |"
      "r:0.5 Bb4:0.5 D5:0.5 F5:0.5 E5:1 D5:1 | E5:1.5 C5:0.5 Bb4:1 G4:1 |"
      "A4:1.5 C5:0.5 E5:1 G5:1 | F#5:1 E5:0.5 D5:0.5 C5:2 |"
      "Bb4:0.5 A4:0.5 Bb4:0.5 D5:0.5 F5:1 D5:1 | E5:2 r:1 G4:0.5 A4:0.5 |"
      "Bb4:1 D5:1 F5:1.5 A5:0.5 | G5:1 F5:0.5 Db5:0.5 F5:2 |"
      "E5:1.5 C5:0.5 A4:1 C5:1 | D5:0.5 E5:0.5 F#5:0.5 A5:0.5 C6:1 A5:1 |"
      "Bb5:1.5 A5:0.5 G5:1 F5:1 | E5:1 D5:0.5 C5:0.5 Bb4:1 G4:1 |"
      "A4:3 r:1 | r:2 E4:0.5 G4:0.5 Bb4:0.5 A4:0.5";

  // Electric piano comping: two stabs a bar, in one of two rhythms bar by bar.
  float beat = 0.0f;
  for (const Change& change : changes) {
    const int bar = static_cast<int>(beat / 4.0f);
    std::vector<std::pair<float, float>> hits;  // (offset, length) in beats
    // A chord of half a bar gets one stab of 1.2 beats, which is released before the next chord
    // arrives.
    if (change.beats < 4.0f) {
      hits = {{0.0f, 1.2f}};
    } else if (bar % 2 == 0) {
      // The second stab falls on an off-beat, which swing moves from 1.5 to 1.66.
      hits = {{0.0f, 1.2f}, {1.5f, 1.5f}};
    } else {
      hits = {{1.0f, 0.9f}, {2.5f, 1.4f}};
    }
    const std::vector<float> notes = Chord(change.voicing);
    for (const auto& [offset, length] : hits) {
      for (size_t i = 0; i < notes.size(); ++i) {
        // Low notes sit to the left and high ones to the right: four notes land at -0.3, -0.1, 0.1
        // and 0.3. The chord needs at least two notes, as the divisor is one less than their
        // number.
        const float pan =
            -0.3f + 0.6f * static_cast<float>(i) / static_cast<float>(notes.size() - 1);
        const Buffer note = band::Rhodes(notes[i], song.Seconds(length), Touch(song, 0.5f));
        // Each higher note is written 0.012 beats later, about 8 ms, so the chord is slightly
        // rolled from the bottom up.
        song.Place(note, Loose(song, beat + offset + 0.012f * static_cast<float>(i)), 0.3f, pan,
                   0.35f);
      }
    }
    beat += change.beats;
  }

  for (const Note& n : ReadLine(bass, 4)) {
    // Held for 0.9 of its written length, so each note is already fading when the next one starts.
    // It stays central and almost dry, which keeps the low end clear.
    song.Place(band::UprightBass(n.hz, 0.9f * song.Seconds(n.beats), Touch(song, 0.85f)),
               Loose(song, n.beat), 0.45f, 0.0f, 0.08f);
  }
  for (const Note& n : ReadLine(melody, 4)) {
    // Held for the full length; the instrument rings on past it, so the notes of the tune run into
    // each other.
    song.Place(band::Vibraphone(n.hz, song.Seconds(n.beats), Touch(song, 0.75f)),
               Loose(song, n.beat), 0.6f, 0.25f, 0.45f);
  }

  // Brushes and a ride cymbal.
  const std::pair<float, float> ride[] = {{0, 0.5f}, {1, 0.4f}, {1.5f, 0.3f},
                                          {2, 0.5f}, {3, 0.4f}, {3.5f, 0.3f}};
  for (int b = 0; b < song.Bars(); ++b) {
    const float start = 4.0f * static_cast<float>(b);
    for (const auto& [offset, velocity] : ride) {
      // The strokes at 1.5 and 3.5 are written straight; Place swings them.
      song.Place(band::Ride(Touch(song, velocity)), Loose(song, start + offset), 0.28f, -0.35f,
                 0.2f);
    }
    for (float offset : {1.0f, 3.0f}) {
      // Hi-hat and brush mark beats two and four, each with its own small timing error.
      song.Place(band::HiHat(Touch(song, 0.5f)), Loose(song, start + offset), 0.5f, 0.3f, 0.1f);
      song.Place(band::BrushTap(Touch(song, 0.5f)), Loose(song, start + offset), 0.5f, 0.1f, 0.2f);
    }
    // The swish lasts two beats and is loudest halfway, so its peak falls on beat two.
    song.Place(band::BrushSwish(song.Seconds(2.0f), Touch(song, 0.4f)), start, 0.2f, 0.1f, 0.2f);
    song.Place(band::Kick(Touch(song, 0.6f)), Loose(song, start), 0.32f, 0.0f, 0.0f);
    // Every second bar gets a softer extra kick just before beat four.
    if (b % 2 == 1)
      song.Place(band::Kick(Touch(song, 0.4f)), Loose(song, start + 2.5f), 0.3f, 0.0f, 0.0f);
  }
  return song.Mix(0.89f);
}

Buffer SneakyCatLoop() {
  // D minor at 108 beats a minute: tiptoeing pizzicato, finger snaps, then a clarinet tune.
  Song song(108, 16, 4, 0.06f, 600);
  // Exactly one chord a bar, since the pluck loop below uses the bar number as the index; the
  // beats are not read here, and fewer than 16 entries would run past the end.
  const std::vector<Change> changes = {
      {"D4 F4 A4", 4},      {"D4 F4 A4", 4},  {"D4 G4 Bb4", 4}, {"D4 F4 A4", 4},
      {"D4 Ab4 Bb4", 4},    {"E4 G4 C#5", 4}, {"D4 F4 A4", 4},  {"E4 G4 C#5", 4},
      {"D4 F4 A4", 4},      {"D4 F4 A4", 4},  {"D4 G4 Bb4", 4}, {"D4 G4 Bb4", 4},
      {"Eb4 G4 Bb4 D5", 4}, {"E4 G4 C#5", 4}, {"D4 F4 A4", 4},  {"E4 G4 C#5", 4}};
  // Written for plucked strings like the tune above it, but played lower, a little left of centre
  // and quieter in the mix.
  const std::string bass =
      "D2:1 A2:1 D3:1 A2:1 | D2:1 A2:1 C3:1 C#3:1 | G2:1 D3:1 Bb2:1 A2:1 | D2:1 F2:1 G#2:1 A2:1 |"
      "Bb2:1 F2:1 Ab2:1 Bb2:1 | A2:1 E2:1 G2:1 C#3:1 | D3:1 A2:1 F2:1 D2:1 | A2:1 E2:1 G2:1 C#2:1 |"
      "D2:1 A2:1 D2:1 A2:1 | D2:1 A2:1 C3:1 C#3:1 | G2:1 D3:1 G2:1 D3:1 | G2:1 Bb2:1 C3:1 D3:1 |"
      "Eb3:1 Bb2:1 G2:1 Bb2:1 | A2:1 E2:1 G2:1 C#3:1 | D3:1 A2:1 F2:1 A2:1 | A2:1 G2:1 E2:1 C#2:1";
  // The plucked tune fills the first eight bars and then rests for the clarinet. The figure in the
  // last bar leads back to the start.
  const std::string pizz =
      "A4:0.5 r:0.5 Bb4:0.25 A4:0.25 r:0.5 F4:0.5 r:0.5 D4:0.5 r:0.5 |"
      "E4:0.5 F4:0.5 r:0.5 G#4:0.5 A4:1 r:1 |"
      "Bb4:0.5 r:0.5 C5:0.25 Bb4:0.25 r:0.5 G4:0.5 r:0.5 D4:0.5 r:0.5 |"
      "F4:0.5 E4:0.5 r:0.5 D4:0.5 C#4:1 D4:1 |"
      "D5:0.5 r:0.5 C5:0.5 r:0.5 Bb4:0.5 Ab4:0.5 r:1 |"
      "G4:0.5 r:0.5 C#5:0.5 r:0.5 E5:0.5 r:0.5 G5:0.5 r:0.5 |"
      "F5:0.5 E5:0.25 D5:0.25 r:0.5 A4:0.5 r:0.5 F4:0.5 D4:1 |"
      "E4:0.5 r:0.5 G4:0.5 r:0.5 Bb4:0.5 A4:0.5 G4:0.5 E4:0.5 |"
      "r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:2 E4:0.5 r:0.5 A4:0.5 r:0.5";
  // The silent first half is written out as whole-bar rests, because ReadLine places notes by
  // counting the bars before them.
  const std::string clarinet =
      "r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 |"
      "D4:1.5 F4:0.5 A4:1 G#4:1 | A4:3 r:1 | G4:1.5 Bb4:0.5 D5:1 C#5:1 | D5:3 r:1 |"
      "Eb5:1 D5:0.5 C5:0.5 Bb4:1 G4:1 | A4:1 C#5:1 E5:1 G5:1 | F5:1.5 E5:0.5 D5:1 A4:1 |"
      "C#5:1.5 r:2.5";

  for (const Note& n : ReadLine(bass, 4)) {
    song.Place(band::Pizzicato(n.hz, Touch(song, 0.9f)), Loose(song, n.beat), 0.6f, -0.1f, 0.15f);
  }
  for (const Note& n : ReadLine(pizz, 4)) {
    song.Place(band::Pizzicato(n.hz, Touch(song, 0.8f)), Loose(song, n.beat), 1.0f, 0.3f, 0.3f);
  }
  for (const Note& n : ReadLine(clarinet, 4)) {
    // Released just before the written end, so repeated notes and leaps are tongued apart.
    song.Place(band::Clarinet(n.hz, 0.95f * song.Seconds(n.beats), Touch(song, 0.8f)),
               Loose(song, n.beat), 0.45f, 0.2f, 0.4f);
  }
  // Soft off-beat chord plucks, louder once the clarinet sings over them.
  for (int bar = 0; bar < song.Bars(); ++bar) {
    const std::vector<float> notes = Chord(changes[static_cast<size_t>(bar)].voicing);
    // Bars count from 0, so the louder plucks begin with the ninth bar, where the clarinet enters.
    const float gain = bar < 8 ? 0.18f : 0.27f;
    for (float offset : {1.5f, 3.5f}) {
      for (size_t i = 0; i < notes.size(); ++i) {
        // Each note is loosened separately, so the chord never lands quite together. Pan climbs by
        // 0.25 a note from -0.4, reaching 0.35 with the four-note chord.
        song.Place(band::Pizzicato(notes[i], Touch(song, 0.6f)),
                   Loose(song, 4.0f * static_cast<float>(bar) + offset), gain,
                   -0.4f + 0.25f * static_cast<float>(i), 0.3f);
      }
    }
  }
  // Snaps on two and four, a shaker, a soft kick, and a woodblock at the ends of phrases.
  for (int bar = 0; bar < song.Bars(); ++bar) {
    const float start = 4.0f * static_cast<float>(bar);
    for (float offset : {1.0f, 3.0f}) {
      song.Place(band::Snap(Touch(song, 0.8f)), Loose(song, start + offset), 1.0f, 0.35f, 0.35f);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      // The accent is on the off-beats, the reverse of the usual strong beat.
      const float velocity = eighth % 2 == 0 ? 0.35f : 0.6f;
      song.Place(band::Shaker(Touch(song, velocity)),
                 Loose(song, start + 0.5f * static_cast<float>(eighth)), 0.28f, -0.45f, 0.1f);
    }
    for (float offset : {0.0f, 2.0f}) {
      song.Place(band::Kick(Touch(song, 0.5f)), Loose(song, start + offset), 0.32f, 0.0f, 0.0f);
    }
    // True for the 4th, 8th, 12th and 16th bars.
    if (bar % 4 == 3) {
      // Two falling knocks without loosening; swing still moves them, to 3.56 and 3.78.
      song.Place(band::WoodBlock(1400, Touch(song, 0.7f)), start + 3.5f, 0.45f, -0.2f, 0.3f);
      song.Place(band::WoodBlock(1050, Touch(song, 0.7f)), start + 3.75f, 0.45f, -0.2f, 0.3f);
    }
  }
  return song.Mix(0.89f);
}

Buffer NightLoop() {
  // A minor at 100 beats a minute: a heartbeat, a ticking clock, pulsing bass under tremolo
  // strings, and a music-box tune.
  Song song(100, 16, 4, 0.0f, 700);
  // Pads and roots are both indexed by bar, so each table needs an entry for all 16 bars, and a
  // change of harmony must be made in both.
  const char* const pads[] = {"A3 C4 E4", "A3 C4 E4",  "A3 C4 F4",  "A3 C4 F4",
                              "A3 D4 F4", "A3 D4 F4",  "G#3 B3 E4", "G#3 B3 E4",
                              "A3 C4 E4", "A3 C4 E4",  "A3 C4 F4",  "G3 B3 D4",
                              "A3 D4 F4", "G#3 B3 E4", "A3 C4 E4",  "G#3 B3 E4"};
  const char* const roots[] = {"A1", "A1", "F1", "F1", "D2", "D2", "E1", "E1",
                               "A1", "A1", "F1", "G1", "D2", "E1", "A1", "E1"};
  const std::string tune =
      "E4:1 A4:1 C5:1 B4:1 | A4:2 E4:2 | F4:1 A4:1 C5:1 E5:1 | D5:2 C5:2 |"
      "D4:1 F4:1 A4:1 G4:1 | F4:2 D4:2 | E4:1 G#4:1 B4:1 D5:1 | C5:1 B4:1 G#4:2 |"
      "A4:1.5 B4:0.5 C5:1 E5:1 | D5:1 C5:1 B4:1 A4:1 | C5:1.5 A4:0.5 F4:2 | G4:1 B4:1 D5:2 |"
      "F5:1 E5:1 D5:1 A4:1 | B4:1 C5:1 D5:1 G#4:1 | A4:2 E4:1 C4:1 | B4:2 G#4:1 E4:1";

  for (int bar = 0; bar < song.Bars(); ++bar) {
    const float start = 4.0f * static_cast<float>(bar);
    // Each pad lasts the whole bar and rings on for 0.9 seconds, while the next one needs half a
    // second to swell, so the chords cross-fade. The last bar's tail wraps under the first.
    const std::vector<float> chord = Chord(pads[bar]);
    for (size_t i = 0; i < chord.size(); ++i) {
      // The three notes spread to -0.5, 0 and 0.5. Start and velocity are exact, as small
      // variations would be lost in the slow swell.
      song.Place(band::StringPad(chord[i], song.Seconds(4.0f), 0.8f), start, 0.15f,
                 -0.5f + 0.5f * static_cast<float>(i), 0.5f);
    }
    // The pulse: eighths on the root, the octave above on the off-beats of two and four.
    const float root = Pitch(roots[bar]);
    for (int eighth = 0; eighth < 8; ++eighth) {
      // Eighths 3 and 7 fall at beats 1.5 and 3.5, where an A1 of 55 Hz jumps to 110 Hz.
      const bool lift = eighth == 3 || eighth == 7;
      const float velocity = eighth % 2 == 0 ? 0.9f : 0.7f;
      // 0.4 beats is 0.24 seconds, and with the 0.05 second tail still less than the 0.3 seconds
      // between eighths, so the pulses stay separate. They sit exactly on the grid.
      song.Place(
          band::PulseBass(lift ? 2.0f * root : root, song.Seconds(0.4f), Touch(song, velocity)),
          start + 0.5f * static_cast<float>(eighth), 0.15f, 0.0f, 0.05f);
    }
    // Heartbeat kick, the clock's tick-tock and a quiet sixteenth hi-hat.
    song.Place(band::Kick(Touch(song, 0.8f)), start, 0.5f, 0.0f, 0.0f);
    // The second, softer beat of each pair follows 0.3 seconds after the first.
    song.Place(band::Kick(Touch(song, 0.55f)), start + 0.5f, 0.4f, 0.0f, 0.0f);
    song.Place(band::Kick(Touch(song, 0.8f)), start + 2.0f, 0.45f, 0.0f, 0.0f);
    song.Place(band::Kick(Touch(song, 0.55f)), start + 2.5f, 0.35f, 0.0f, 0.0f);
    for (int beat = 0; beat < 4; ++beat) {
      // High on beats one and three, low on two and four.
      song.Place(band::WoodBlock(beat % 2 == 0 ? 1800.0f : 1350.0f, Touch(song, 0.6f)),
                 start + static_cast<float>(beat), 0.35f, 0.45f, 0.3f);
    }
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
      // The accented sixteenth is the third of each beat, which is the off-beat eighth.
      const float velocity = sixteenth % 4 == 2 ? 0.6f : 0.3f;
      // Half the usual looseness, 3 ms at most at this tempo, because larger errors would show in
      // such a fast pattern.
      song.Place(band::HiHat(Touch(song, velocity)),
                 Loose(song, start + 0.25f * static_cast<float>(sixteenth), 0.005f), 0.4f, -0.4f,
                 0.1f);
    }
    // Toms lead into each half.
    if (bar % 8 == 7) {
      // Three drums fall in pitch from 110 to 72 Hz while growing louder and moving from left to
      // right. They sound in the 8th and 16th bars, so the second fill leads back to the start of
      // the loop.
      song.Place(band::Tom(110, 0.8f), start + 3.0f, 0.4f, -0.2f, 0.3f);
      song.Place(band::Tom(90, 0.85f), start + 3.5f, 0.45f, 0.0f, 0.3f);
      song.Place(band::Tom(72, 0.9f), start + 3.75f, 0.5f, 0.2f, 0.3f);
    }
  }
  // Each note rings for 2.5 seconds whatever its written length, so that length only decides where
  // the next one starts. Beat 32 is the first beat of the ninth bar.
  for (const Note& n : ReadLine(tune, 4)) {
    song.Place(band::MusicBox(n.hz, Touch(song, 0.8f)), n.beat, 0.55f, 0.2f, 0.5f);
    // The second half doubles the tune an octave up.
    if (n.beat >= 32.0f)
      song.Place(band::MusicBox(2.0f * n.hz, Touch(song, 0.5f)), n.beat, 0.25f, -0.3f, 0.6f);
  }
  return song.Mix(0.89f);
}

}  // namespace hc::soundgen
