#pragma once

// The game's sound effects, each rendered at kEffectRate as mono samples in [-1, 1].

#include "tools/soundgen/Dsp.h"

namespace hc::soundgen {

inline constexpr int kEffectRate = 22050;

// The cat.
Buffer CatMeowIdle(int variant);  // 1 to 4, four different idle meows
Buffer CatMeowKnockedOut();
Buffer CatJump();

// People: Doduze's grumbling and the two thieves.
Buffer AngryFemale(int variant);  // 1 or 2
enum class ThiefBuild { kFat, kSlim };
Buffer ThiefFallGrunt(ThiefBuild build);
Buffer ThiefHitGrunt(ThiefBuild build);
Buffer ThiefScream();

// Things.
Buffer TapButton();
Buffer RewardScale();
Buffer GlassBreak();
Buffer BalloonPop();
Buffer Swoosh();
Buffer BowlingStrike();
Buffer FlameFire();
Buffer ElectricFire();
Buffer CannonShot();

}  // namespace hc::soundgen
