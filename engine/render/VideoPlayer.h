#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// One picture of a video: RGBA, 8 bits a channel, rows top to bottom.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// A short clip. For now clips are generated animations: a named generator paints each frame, so
// the TV and the weapon demos show something that moves without shipping video files.
class VideoClip {
 public:
  // Paints frame `index` of `clip` into `rgba` (width × height × 4 bytes, already sized).
  using Generator = std::function<void(const VideoClip& clip, int index, std::span<uint8_t> rgba)>;

  // Built in: "ColorBars" (bars scrolling sideways), "Checker" (a checkerboard that swaps each
  // second), "Pulse" (a colour breathing from dark to bright), "Black".
  static void RegisterGenerator(std::string name, Generator generator);

  // An unknown generator logs an error and gives a black clip; sizes and rates are clamped to
  // something playable (1–1024 pixels, 1–120 frames a second, at least one frame).
  static std::shared_ptr<const VideoClip> Create(std::string name, std::string_view generator,
                                                 int width, int height, float frameRate,
                                                 int frameCount);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  float frameRate() const { return frameRate_; }
  int frameCount() const { return frameCount_; }
  double length() const { return frameCount_ / static_cast<double>(frameRate_); }

  void Render(int index, VideoFrame& out) const;

 private:
  std::string name_;
  Generator generator_;
  int width_ = 1, height_ = 1;
  float frameRate_ = 30.f;
  int frameCount_ = 1;
};

// Plays a clip onto a surface (the living-room TV, the special-item popup). The renderer shows
// texture(); frameVersion() tells it when to upload again. It runs on unscaled time by default,
// so a clip in a popup plays while the game is paused.
class VideoPlayer final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<VideoPlayer>& f);
  VideoPlayer() = default;
  explicit VideoPlayer(std::shared_ptr<const VideoClip> clip) : clip_(std::move(clip)) {}
  ~VideoPlayer() override;

  void SetClip(std::shared_ptr<const VideoClip> clip);
  // A clip painted by a built-in generator (scene files name it): 160 × 90, 30 frames a second,
  // four seconds long.
  void SetGeneratedClip(const std::string& generator);
  const VideoClip* clip() const { return clip_.get(); }

  bool playOnAwake = true;
  bool isLooping = false;
  bool useUnscaledTime = true;
  float playbackSpeed = 1.f;

  void Play();
  void Pause();
  // Back to the start with no picture.
  void Stop();

  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  void SetTime(double seconds);
  // The frame shown, or -1 when stopped.
  long frame() const { return frame_; }
  long frameCount() const { return clip_ ? clip_->frameCount() : 0; }

  // The picture of the current frame, painted on first request; null when there is none.
  const VideoFrame* texture();
  uint64_t frameVersion() const { return version_; }

  // The clip reached its end: raised once per pass. A looping clip goes on from the start; one that
  // does not loop stops there and keeps showing its last frame.
  Event<VideoPlayer&> loopPointReached;

  void Advance(double seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  long FrameAt(double seconds) const;
  void ShowFrame(long index);

  std::shared_ptr<const VideoClip> clip_;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  long frame_ = -1;
  long painted_ = -1;
  uint64_t version_ = 0;
  VideoFrame picture_;
};

// Steps every live video player in the animation phase; the renderer reads `players()`.
class VideoPlayback final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Video;
  static VideoPlayback& Get() { return Engine::Get().System<VideoPlayback>(); }
  static VideoPlayback* Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<VideoPlayback>() : nullptr;
  }
  void Animate(float deltaTime, float unscaledDeltaTime) override;
  LiveList<VideoPlayer>& players() { return players_; }
  // The live (active and enabled) player on `object`, or null: a walk over a handful of players,
  // in place of a component search on every image the UI draws.
  VideoPlayer* On(const GameObject* object) const;

 private:
  LiveList<VideoPlayer> players_;
};

}  // namespace hc
