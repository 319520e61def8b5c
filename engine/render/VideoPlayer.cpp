/*
 * Paints short clips frame by frame and steps the players that show them. A clip holds a copy of a
 * generator found by name in one shared table, and Render has it fill a pixel buffer. Once a
 * player is enabled, VideoPlayback::Animate passes time to Advance, which turns it into a frame
 * index. ShowFrame raises the version when that index changes, and texture() paints when somebody
 * asks. The index is -1 while there is no picture, and Stop brings it back there.
 */
#include "engine/render/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace hc {
namespace {

void Fill(std::span<uint8_t> px, size_t at, uint8_t r, uint8_t g, uint8_t b) {
  px[at] = r;
  px[at + 1] = g;
  px[at + 2] = b;
  px[at + 3] = 255;
}

void ColorBars(const VideoClip& c, int index, std::span<uint8_t> px) {
  static constexpr uint8_t bars[7][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235},
                                         {16, 235, 16},   {235, 16, 235}, {235, 16, 16},
                                         {16, 16, 235}};
  const int w = c.width(), h = c.height();
  const int shift = index * std::max(1, w / 30);  // a full sweep in about a second at 30 fps
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The remainder stays below w, so the index is 0 to 6: at width 160, column 159 gives 159 *
      // 7 / 160 = 6.
      int bar = ((x + shift) % w) * 7 / w;
      Fill(px, (static_cast<size_t>(y) * w + x) * 4, bars[bar][0], bars[bar][1], bars[bar][2]);
    }
}

void Checker(const VideoClip& c, int index, std::span<uint8_t> px) {
  const int cell = std::max(1, std::min(c.width(), c.height()) / 8);
  // At 30 frames a second, frames 0 to 29 give phase 0 and 30 to 59 phase 1.
  const int phase = (index / std::max(1, static_cast<int>(c.frameRate()))) % 2;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      uint8_t v = ((x / cell + y / cell + phase) % 2) ? 230 : 25;
      Fill(px, (static_cast<size_t>(y) * c.width() + x) * 4, v, v, v);
    }
}

void Pulse(const VideoClip& c, int index, std::span<uint8_t> px) {
  float phase = static_cast<float>(index) / static_cast<float>(c.frameCount());
  // Swings between 18 and 238 in one sine over the whole clip, so a loop joins without a jump: of
  // 120 frames, 30 is the brightest and 90 the darkest.
  auto level = static_cast<uint8_t>(128.f + 110.f * std::sin(phase * 2.f * 3.14159265f));
  for (size_t at = 0; at < px.size(); at += 4) Fill(px, at, level, level / 2, 255 - level);
}

void Black(const VideoClip&, int, std::span<uint8_t> px) {
  for (size_t at = 0; at < px.size(); at += 4) Fill(px, at, 0, 0, 0);
}

std::map<std::string, VideoClip::Generator, std::less<>>& Generators() {
  // Built on first use, so a generator can be registered during static initialisation, whatever
  // order the files start in.
  static std::map<std::string, VideoClip::Generator, std::less<>> all{
      {"ColorBars", ColorBars}, {"Checker", Checker}, {"Pulse", Pulse}, {"Black", Black}};
  return all;
}

}  // namespace

// ---- clips ----

void VideoClip::RegisterGenerator(std::string name, Generator generator) {
  // A name used twice takes the new generator; clips made earlier keep the copy they were given.
  Generators()[std::move(name)] = std::move(generator);
}

std::shared_ptr<const VideoClip> VideoClip::Create(std::string name, std::string_view generator,
                                                   int width, int height, float frameRate,
                                                   int frameCount) {
  auto clip = std::make_shared<VideoClip>();
  auto it = Generators().find(generator);
  if (it == Generators().end()) {
    Log::Error("VideoClip '", name, "': no generator named '", generator, "'; it plays black");
    clip->generator_ = Black;
  } else {
    clip->generator_ = it->second;
  }
  // Moved only now, because the error line above still reads it.
  clip->name_ = std::move(name);
  clip->width_ = std::clamp(width, 1, 1024);
  clip->height_ = std::clamp(height, 1, 1024);
  // clamp would let a NaN through, so a rate that is not finite becomes 30.
  clip->frameRate_ = std::isfinite(frameRate) ? std::clamp(frameRate, 1.f, 120.f) : 30.f;
  clip->frameCount_ = std::max(1, frameCount);
  return clip;
}

void VideoClip::Render(int index, VideoFrame& out) const {
  out.width = width_;
  out.height = height_;
  out.rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  generator_(*this, std::clamp(index, 0, frameCount_ - 1), out.rgba);
}

// ---- the player ----

VideoPlayer::~VideoPlayer() {
  // Find() gives null once the engine is gone, where Get() would ask for it.
  if (VideoPlayback* playback = VideoPlayback::Find()) playback->players().Remove(this);
}

void VideoPlayer::OnEnable() {
  VideoPlayback::Get().players().Add(this);
  // Play insists on a clip, so a player without one is enabled quietly.
  if (playOnAwake && clip_) Play();
}

void VideoPlayer::OnDisable() {
  if (VideoPlayback* playback = VideoPlayback::Find()) playback->players().Remove(this);
  Stop();
}

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
  // Rewinds and drops the old picture; the new clip then waits for Play, even on a player that is
  // already enabled.
  Stop();
  clip_ = std::move(clip);
}

void VideoPlayer::Play() {
  HC_CHECK(clip_, "the VideoPlayer on '", gameObject() ? gameObject()->name : std::string("?"),
           "' has no clip to play");
  paused_ = false;
  if (playing_) return;
  playing_ = true;
  // time_ survives Pause and SetTime, so playing goes on from there.
  ShowFrame(FrameAt(time_));
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = paused_ = false;
  time_ = 0.0;
  // With no picture up, nothing changes for the renderer and the version stays put.
  if (frame_ != -1) {
    frame_ = -1;
    ++version_;
  }
}

void VideoPlayer::SetTime(double seconds) {
  if (!clip_) return;
  time_ = std::clamp(seconds, 0.0, clip_->length());
  // A stopped player just stores the time, and Play then opens at that frame.
  if (frame_ >= 0) ShowFrame(FrameAt(time_));
}

long VideoPlayer::FrameAt(double seconds) const {
  // Needs a clip. The clip's end lies one past its last frame: with 120 frames at 30 a second, 4.0
  // s gives 120 and is cut to 119.
  return std::min<long>(static_cast<long>(seconds * clip_->frameRate()), clip_->frameCount() - 1);
}

void VideoPlayer::ShowFrame(long index) {
  if (index == frame_) return;
  frame_ = index;
  ++version_;
}

const VideoFrame* VideoPlayer::texture() {
  if (!clip_ || frame_ < 0) return nullptr;
  if (painted_ != frame_ || picture_.rgba.empty()) {
    clip_->Render(static_cast<int>(frame_), picture_);
    painted_ = frame_;
  }
  return &picture_;
}

void VideoPlayer::Advance(double seconds) {
  if (!playing_ || !clip_ || seconds <= 0.0) return;
  const double length = clip_->length();
  // A negative speed counts as 0; playback does not run backwards.
  time_ += seconds * std::max(0.f, playbackSpeed);
  if (time_ < length) {
    ShowFrame(FrameAt(time_));
    return;
  }
  if (isLooping) {
    // A 4 s clip at 3.75 s stepped by 0.5 reaches 4.25 and wraps to 0.25, which is frame 7. A step
    // spanning several lengths still raises the event once.
    time_ = std::fmod(time_, length);
    ShowFrame(FrameAt(time_));
  } else {
    time_ = length;
    playing_ = false;
    ShowFrame(clip_->frameCount() - 1);
  }
  // Raised last, with time, frame and playing state settled, so what a handler changes on the
  // player is not overwritten by this step.
  loopPointReached.Invoke(*this);
}

VideoPlayer* VideoPlayback::On(const GameObject* object) const {
  for (VideoPlayer* p : players_.items())
    if (p && p->gameObject() == object) return p;
  return nullptr;
}

void VideoPlayback::Animate(float deltaTime, float unscaledDeltaTime) {
  players_.ForEach(
      [&](VideoPlayer& p) { p.Advance(p.useUnscaledTime ? unscaledDeltaTime : deltaTime); });
}

void VideoPlayer::SetGeneratedClip(const std::string& generator) {
  SetClip(VideoClip::Create(generator, generator, 160, 90, 30.f, 120));
}

void VideoPlayer::Describe(Fields<VideoPlayer>& f) {
  // Goes through the setter because the name has to be turned into a clip.
  f.Set("generator", &VideoPlayer::SetGeneratedClip)
      .Add("playOnAwake", &VideoPlayer::playOnAwake)
      .Add("isLooping", &VideoPlayer::isLooping)
      .Add("useUnscaledTime", &VideoPlayer::useUnscaledTime)
      .Add("playbackSpeed", &VideoPlayer::playbackSpeed)
      .Add("loopPointReached", &VideoPlayer::loopPointReached)
      .Method("Play", &VideoPlayer::Play)
      .Method("Pause", &VideoPlayer::Pause)
      .Method("Stop", &VideoPlayer::Stop);
}

}  // namespace hc
