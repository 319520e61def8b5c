/*
 * Steps timelines, animators and tweens in turn, giving each director and animator scaled or
 * unscaled time by its own mode and the tween runner both.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TweenRunner.h"

namespace hc {

AnimationSystem::AnimationSystem() : tweens_(std::make_unique<TweenRunner>()) {}
// Defined here because deleting through the unique_ptr needs the complete TweenRunner.
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Animate(float deltaTime, float unscaledDeltaTime) {
  directors_.ForEach([&](PlayableDirector& d) {
    d.Advance(d.timeUpdateMode == PlayableDirector::UpdateMode::UnscaledGameTime ? unscaledDeltaTime
                                                                                 : deltaTime);
  });
  animators_.ForEach([&](Animator& a) {
    a.Advance(a.updateMode == Animator::UpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
  });
  tweens_->Step(deltaTime, unscaledDeltaTime);
}

}  // namespace hc
