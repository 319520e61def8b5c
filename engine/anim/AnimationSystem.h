#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"

namespace hc {

class Animator;
class PlayableDirector;
class TweenRunner;

// The animation phase of the frame, in one place: timelines first (their triggers reach the
// animators in the same frame), then animators (whose events may start tweens), then tweens.
class AnimationSystem final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Animation;
  AnimationSystem();
  ~AnimationSystem() override;

  // The engine's instance, made on first use.
  static AnimationSystem& Get() { return Engine::Get().System<AnimationSystem>(); }
  // The engine's instance if it has one (components leaving at teardown must not make one).
  static AnimationSystem* Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<AnimationSystem>() : nullptr;
  }

  void Animate(float deltaTime, float unscaledDeltaTime) override;

  LiveList<Animator>& animators() { return animators_; }
  LiveList<PlayableDirector>& directors() { return directors_; }
  TweenRunner& tweens() { return *tweens_; }

 private:
  LiveList<Animator> animators_;
  LiveList<PlayableDirector> directors_;
  std::unique_ptr<TweenRunner> tweens_;
};

}  // namespace hc
