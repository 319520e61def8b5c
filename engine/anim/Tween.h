#pragma once
// Tweens: a value carried from where it is to where it should be over a duration, with an easing.
//
//   Tween::Move(letter->transform(), carry->position(), 0.7f).SetEase(Ease::OutSine);
//   Tween::Scale(panel, Vec3::one, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);  // plays paused
//   Tween::Float([a] { return a->speed; }, [a](float v) { a->speed = v; }, 0.f, 1.f).SetTarget(a);
//
// A tween starts in the animation phase of the frame it was made in (reading its start value
// there, after its delay) and counts time from the next frame on. It runs on game time, standing
// still while the time scale is 0, unless SetUpdate(true) puts it on unscaled time. A tween with a
// target stops quietly, callbacks and all, once the target is destroyed; the transform tweens
// target their transform, the getter/setter tweens whatever SetTarget names (set it whenever the
// setter touches an object). Kill(target) ends every tween of that target.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hc {

class Transform;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

// A handle to a running tween. An empty or finished handle ignores every call.
class Tween {
 public:
  Tween() = default;

  // Transform tweens. Rotate takes Euler degrees (Z, X, Y order like the rest of the engine) and
  // turns the shortest way.
  static Tween Move(Transform* target, const hc::Vector3& to, float duration);
  static Tween MoveLocal(Transform* target, const hc::Vector3& to, float duration);
  static Tween Scale(Transform* target, const hc::Vector3& to, float duration);  // local scale
  static Tween Scale(Transform* target, float to, float duration);
  static Tween Rotate(Transform* target, const hc::Vector3& eulerTo, float duration);
  static Tween Rotate(Transform* target, const Quaternion& to, float duration);
  static Tween RotateLocal(Transform* target, const hc::Vector3& eulerTo, float duration);
  // Along a Catmull-Rom curve from the current position through `points` (world, or local
  // when `local`), at an even speed; `resolution` samples per segment measure the curve.
  static Tween Path(Transform* target, std::vector<hc::Vector3> points, float duration,
                    int resolution = 10, bool local = false);

  // A value reached through a getter and a setter (UI sizes and fills, an agent's speed).
  static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                     float duration);
  static Tween Vector2(std::function<hc::Vector2()> getter,
                       std::function<void(const hc::Vector2&)> setter, const hc::Vector2& to,
                       float duration);
  static Tween Vector3(std::function<hc::Vector3()> getter,
                       std::function<void(const hc::Vector3&)> setter, const hc::Vector3& to,
                       float duration);
  // From a fixed value to another, handing each step to `setter`.
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter);

  // Every tween whose target is `target` ends; with `complete` each first jumps to its end value
  // and calls its OnComplete. Returns how many ended.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static int TweensOf(const Object* target);  // how many are running
  static int ActiveCount();

  // Settings; each returns the handle so they chain.
  Tween& SetEase(Ease ease);
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetDelay(float seconds);
  // `loops` -1 repeats for ever; OnComplete comes after the last one.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetTarget(const Object* target);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // Ends this tween; with `complete` it first jumps to its end value and calls OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const;
  uint64_t id() const { return id_; }

  // Elapsed fraction of the current loop, 0 → 1 (0 before it starts).
  float progress() const;

 private:
  friend class TweenRunner;
  explicit Tween(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

}  // namespace hc
