#pragma once
// The running tweens of the engine, stepped by the animation system. Game code uses Tween.h.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/Tween.h"

namespace hc {

struct TweenState {
  uint64_t id = 0;
  ObjectId target;  // generation 0: no target
  // Reads the start value (after the delay); false when what it works on is gone.
  std::function<bool()> begin;
  // Writes the value at an eased progress (0 start, 1 end; beyond for overshooting eases).
  std::function<bool(float)> apply;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  float duration = 0.f;
  float delay = 0.f;
  float elapsed = 0.f;  // within the current loop
  Ease ease = Easing::kDefault;
  int loops = 1;
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool started = false;
  bool dead = false;
  int bornFrame = -1;  // made during this frame: no time counted until the next
};

class TweenRunner {
 public:
  Tween Add(std::unique_ptr<TweenState> state);
  TweenState* Find(uint64_t id);

  void Step(float deltaTime, float unscaledDeltaTime);
  void Kill(TweenState& t, bool complete);
  int KillTarget(ObjectId target, bool complete);
  int KillAll(bool complete);
  int CountTarget(ObjectId target) const;
  int active() const;

 private:
  void Finish(TweenState& t);
  bool TargetGone(const TweenState& t) const;
  void Sweep();

  std::vector<std::unique_ptr<TweenState>> tweens_;
  std::unordered_map<uint64_t, TweenState*> byId_;
  uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace hc
