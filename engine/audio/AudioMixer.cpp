/*
 * Mixes the playing voices into interleaved stereo floats. Play, Stop and the other calls only
 * queue a command under the lock; Render takes the queue at its start, then works on the voices
 * without holding the lock. Each voice keeps a fractional position in its clip and adds itself to
 * the output. Voices that run out are collected and handed over under the lock for TakeEnded to
 * fetch.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hc {

namespace {
// std::clamp lets a NaN through, so non-finite values are replaced first: volume by silence, pitch
// by normal speed. The lower pitch limit keeps a voice moving forward, so it cannot stand still
// for ever.
VoiceSettings Sanitized(VoiceSettings s) {
  s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.f, 1.f) : 0.f;
  s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.1f, 3.f) : 1.f;
  return s;
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(std::max(sampleRate, 1000)) {
  // Room for a busy scene, so the audio thread does not allocate in the usual case.
  voices_.reserve(64);
  // ApplyCommands swaps this vector with posted_, so the reserved room passes back and forth
  // between the two.
  applying_.reserve(64);
  justEnded_.reserve(64);
}

void AudioMixer::SetSampleRate(int sampleRate) {
  sampleRate_.store(std::max(sampleRate, 1000), std::memory_order_relaxed);
}

void AudioMixer::Post(Command command) {
  std::lock_guard<std::mutex> hold(lock_);
  posted_.push_back(std::move(command));
}

// A null cursor marks a clip held in memory, and RenderVoice chooses its path by that. Making the
// cursor at the call keeps that work out of Render.
std::unique_ptr<audio::StreamCursor> AudioMixer::CursorFor(const AudioClipPtr& clip) {
  if (!clip || !clip->stream()) return nullptr;
  return std::make_unique<audio::StreamCursor>(clip->stream());
}

void AudioMixer::Play(uint32_t source, uint64_t voice, AudioClipPtr clip,
                      const VoiceSettings& settings) {
  // Must come before the command is built: the braces move the clip away before their last item is
  // reached.
  auto cursor = CursorFor(clip);
  Post(
      {Command::Play, source, voice, std::move(clip), Sanitized(settings), 1.f, std::move(cursor)});
}

void AudioMixer::PlayOneShot(uint32_t source, uint64_t voice, AudioClipPtr clip, float volumeScale,
                             const VoiceSettings& settings) {
  // There is no upper limit: a scale of 3 at volume 0.5 gives a gain of 1.5, and only the finished
  // mix is clamped.
  float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  auto cursor = CursorFor(clip);
  Post({Command::OneShot, source, voice, std::move(clip), Sanitized(settings), scale,
        std::move(cursor)});
}

void AudioMixer::Stop(uint32_t source) {
  Post({Command::Stop, source, 0, nullptr, {}, 0.f, nullptr});
}

void AudioMixer::Apply(uint32_t source, const VoiceSettings& settings) {
  Post({Command::Apply, source, 0, nullptr, Sanitized(settings), 0.f, nullptr});
}

// Appends to whatever `out` already holds. The clips and cursors move along, so the caller decides
// when they are released.
void AudioMixer::TakeEnded(std::vector<Ended>& out) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& e : ended_) out.push_back(std::move(e));
  ended_.clear();
}

void AudioMixer::ApplyCommands() {
  {
    // Held just for the swap, so a posting thread waits briefly at most. applying_ was emptied
    // last time, so posted_ starts afresh.
    std::lock_guard<std::mutex> hold(lock_);
    applying_.swap(posted_);
  }
  auto ofSource = [](uint32_t source, bool mainOnly) {
    return [=](const Voice& v) { return v.source == source && (v.main || !mainOnly); };
  };
  for (Command& c : applying_) {
    switch (c.kind) {
      case Command::Play:
        // The source's main voice goes even when the new clip is null or empty; its one-shots play
        // on.
        std::erase_if(voices_, ofSource(c.source, true));
        // An empty clip must not become a voice: rendering would read a frame that does not exist
        // and wrap by a length of 0.
        if (c.clip && c.clip->samples() > 0)
          voices_.push_back({c.source, c.voice, std::move(c.clip), c.settings, 1.f, true, 0.0,
                             std::move(c.cursor)});
        break;
      case Command::OneShot:
        if (c.clip && c.clip->samples() > 0)
          voices_.push_back({c.source, c.voice, std::move(c.clip), c.settings, c.volumeScale, false,
                             0.0, std::move(c.cursor)});
        break;
      case Command::Stop:
        // Takes main voice and one-shots alike. Voices removed here or by Play do not pass through
        // justEnded_, so TakeEnded does not report them.
        std::erase_if(voices_, ofSource(c.source, false));
        break;
      case Command::Apply:
        for (Voice& v : voices_)
          if (v.source == c.source) v.settings = c.settings;
        break;
    }
  }
  // Clips named by the commands are still held by their voices or by the game.
  applying_.clear();
}

// Adds one voice to the block and moves its position on; false means it reached its end and Render
// should drop it.
bool AudioMixer::RenderVoice(Voice& v, float* out, int frames) const {
  const AudioClip& clip = *v.clip;
  const int64_t length = clip.samples();
  const bool loop = v.main && v.settings.loop;
  // Clip frames per output frame: a 22050 Hz clip at pitch 2 in a 44100 Hz mix gives 0.5 * 2 = 1.
  const double step = static_cast<double>(clip.frequency()) / sampleRate() * v.settings.pitch;
  if (!out || v.settings.mute) {
    // Nothing to hear: only the place in the clip moves on.
    v.position += step * frames;
    if (v.position < static_cast<double>(length)) return true;
    if (!loop) return false;
    // A block can span several loops of a short clip: position 250 in a clip of 100 frames becomes
    // 50.
    v.position = std::fmod(v.position, static_cast<double>(length));
    return true;
  }
  const float gain = v.settings.volume * v.volumeScale;
  if (v.cursor) return RenderStreamed(v, out, frames, step, gain, loop);
  const float* data = clip.data().data();
  const bool stereo = clip.channels() == 2;
  for (int i = 0; i < frames; ++i) {
    // Linear interpolation between the two clip frames around the play position: the clip's rate
    // and pitch need not match the mixer's.
    int64_t at = static_cast<int64_t>(v.position);
    float frac = static_cast<float>(v.position - static_cast<double>(at));
    // Past the last frame a loop blends into frame 0, so the seam is smooth; otherwise the last
    // frame is blended with itself.
    int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
    float left, right;
    if (stereo) {
      left = data[2 * at] + (data[2 * next] - data[2 * at]) * frac;
      right = data[2 * at + 1] + (data[2 * next + 1] - data[2 * at + 1]) * frac;
    } else {
      left = right = data[at] + (data[next] - data[at]) * frac;
    }
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    v.position += step;
    if (v.position >= static_cast<double>(length)) {
      if (!loop) return false;
      v.position = std::fmod(v.position, static_cast<double>(length));
    }
  }
  return true;
}

bool AudioMixer::RenderStreamed(Voice& v, float* out, int frames, double step, float gain,
                                bool loop) const {
  // As RenderVoice, the two frames around the play position coming from the track's decoder.
  audio::StreamCursor& track = *v.cursor;
  const int64_t length = v.clip->samples();
  // For mono both sides read channel 0.
  const int right = v.clip->channels() == 2 ? 1 : 0;
  for (int i = 0; i < frames; ++i) {
    int64_t at = static_cast<int64_t>(v.position);
    float frac = static_cast<float>(v.position - static_cast<double>(at));
    int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
    // At a loop's seam `at` is the last frame and `next` is 0, so the cursor is asked for both
    // ends of the track in turn.
    float l0 = track.Sample(at, 0), r0 = track.Sample(at, right);
    float l1 = track.Sample(next, 0), r1 = track.Sample(next, right);
    out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
    out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
    v.position += step;
    if (v.position >= static_cast<double>(length)) {
      if (!loop) return false;
      v.position = std::fmod(v.position, static_cast<double>(length));
    }
  }
  return true;
}

void AudioMixer::Render(float* out, int frames) {
  // Comes before the frame check, so queued commands take effect even when no frames are wanted.
  ApplyCommands();
  if (frames <= 0) return;
  if (out) std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  justEnded_.clear();
  // The index moves on only past a voice that stays; erasing one shifts the next into its place.
  for (size_t i = 0; i < voices_.size();) {
    if (RenderVoice(voices_[i], out, frames)) {
      ++i;
      continue;
    }
    Voice& v = voices_[i];
    // Clip and cursor are moved out first, so erasing the voice does not free them in the middle
    // of rendering.
    justEnded_.push_back({v.source, v.id, std::move(v.clip), std::move(v.cursor)});
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Clamped after all voices are summed: 0.8 and 0.7 together make 1.5 and come out as 1.
  if (out)
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
  if (!justEnded_.empty()) {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto& e : justEnded_) ended_.push_back(std::move(e));
    justEnded_.clear();
  }
}

void AudioMixer::Mix(float* out, int frames) {
  // Without this a null buffer would make Render advance the voices silently, which is Advance's
  // job.
  if (!out) return;
  Render(out, frames);
}

// Voices move on, loop, end and are reported as in Mix, but nothing is written.
void AudioMixer::Advance(int frames) { Render(nullptr, frames); }

}  // namespace hc
