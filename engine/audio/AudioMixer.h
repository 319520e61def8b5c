#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace hc {

// How a source sounds; every voice of the source follows it.
struct VoiceSettings {
  float volume = 1.f;  // 0 to 1
  float pitch = 1.f;   // playback speed, 0.1 to 3
  bool mute = false;   // a muted voice keeps its place in the clip
  bool loop = false;   // the source's main voice only; one-shots never loop
};

// Renders every playing voice into interleaved stereo floats at the mixer's rate.
//
// Two threads meet here. The game thread posts commands (Play, PlayOneShot, Stop, Apply) and
// collects the voices that ended; the audio thread (the device callback, or the game thread itself
// for the null output and the frame clock) calls Mix or Advance. The two share only the command
// and ended lists, swapped under a lock held for a few pointer moves; the voices belong to the
// audio thread alone, so mixing never waits on the game.
class AudioMixer {
 public:
  struct Ended {
    uint32_t source;
    uint64_t voice;
    AudioClipPtr clip;  // handed back so the last reference drops on the game thread
    std::unique_ptr<audio::StreamCursor> cursor;  // likewise a streamed clip's decoder
  };

  explicit AudioMixer(int sampleRate = 48000);

  // Set before an output starts pulling.
  void SetSampleRate(int sampleRate);
  int sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }

  // Game thread. `voice` ids are the caller's, unique per voice.
  // The source's main voice: replaces the one it had, from the clip's start.
  void Play(uint32_t source, uint64_t voice, AudioClipPtr clip, const VoiceSettings& settings);
  // Another voice on the source, its volume scaled by `volumeScale`.
  void PlayOneShot(uint32_t source, uint64_t voice, AudioClipPtr clip, float volumeScale,
                   const VoiceSettings& settings);
  // Ends every voice of the source; those are not reported as ended.
  void Stop(uint32_t source);
  void Apply(uint32_t source, const VoiceSettings& settings);
  // Voices that ran to their end since the last call, in the order they ended.
  void TakeEnded(std::vector<Ended>& out);

  // Audio thread. Writes `frames` stereo frames (2 * frames floats), clamped to [-1, 1].
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` without producing sound (no device attached).
  void Advance(int frames);
  // Voices playing as of the last Mix or Advance; read it on the thread that mixes.
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Command {
    enum Kind { Play, OneShot, Stop, Apply } kind;
    uint32_t source;
    uint64_t voice;
    AudioClipPtr clip;
    VoiceSettings settings;
    float volumeScale;
    // A streamed clip's decoder, opened here on the game thread.
    std::unique_ptr<audio::StreamCursor> cursor;
  };
  struct Voice {
    uint32_t source;
    uint64_t id;
    AudioClipPtr clip;
    VoiceSettings settings;
    float volumeScale;
    bool main;
    double position;                              // in clip frames, fractional between two samples
    std::unique_ptr<audio::StreamCursor> cursor;  // streamed clips only
  };

  void Post(Command command);
  static std::unique_ptr<audio::StreamCursor> CursorFor(const AudioClipPtr& clip);
  void ApplyCommands();
  void Render(float* out, int frames);
  // Renders (or, with out null, skips) one voice; false once it has ended.
  bool RenderVoice(Voice& v, float* out, int frames) const;
  bool RenderStreamed(Voice& v, float* out, int frames, double step, float gain, bool loop) const;

  std::atomic<int> sampleRate_;
  std::mutex lock_;
  std::vector<Command> posted_;    // guarded by lock_
  std::vector<Ended> ended_;       // guarded by lock_
  std::vector<Command> applying_;  // audio thread
  std::vector<Voice> voices_;      // audio thread
  std::vector<Ended> justEnded_;   // audio thread
};

}  // namespace hc
