/*
 * Builds each tween from two closures, one that reads the start value and one that writes the
 * value at a given progress, and steps them together. A factory fills a state and hands it to the
 * runner, which owns it and returns a handle holding only the id. Handle calls look that id up
 * again, so they do nothing once the tween has ended. Step waits out the delay, calls begin once,
 * then writes until the loops run out. Ending a tween sets its dead flag; Sweep frees it later, so
 * Step can go on using the state while callbacks run.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/CatmullRomPath.h"
#include "engine/anim/TweenRunner.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hc {
namespace {

// Durations are float seconds summed frame by frame; this slack keeps a 0.5 s tween from missing
// the frame at 0.5 s.
constexpr float kTimeEpsilon = 1e-5f;

TweenRunner* Runner() {
  if (!Engine::Exists()) return nullptr;
  return &AnimationSystem::Get().tweens();
}

// NaN and infinite durations also become 0, which Step treats as finished on the first pass
// whatever the loop count.
std::unique_ptr<TweenState> NewState(float duration) {
  auto s = std::make_unique<TweenState>();
  // Anything shorter than the time slack is instant (and cannot loop for ever within a frame).
  s->duration = std::isfinite(duration) && duration > kTimeEpsilon ? duration : 0.f;
  return s;
}

Tween Start(std::unique_ptr<TweenState> state) {
  TweenRunner* runner = Runner();
  HC_CHECK_V(runner, Tween(), "no engine is running; the tween is dropped");
  return runner->Add(std::move(state));
}

// A tween of one value type between a start read at the beginning and a fixed end.
template <typename V, typename Read, typename Write, typename Mix>
Tween Between(ObjectId target, Read read, Write write, V to, float duration, Mix mix) {
  auto s = NewState(duration);
  s->target = target;
  // The start value is shared by both closures: begin fills it and apply reads it, so begin must
  // run first. A shared pointer also keeps the closures copyable, as std::function requires.
  auto from = std::make_shared<V>();
  s->begin = [from, read] { return read(*from); };
  s->apply = [from, to, write, mix](float k) { return write(mix(*from, to, k)); };
  return Start(std::move(s));
}

template <typename V>
V Mix(const V& a, const V& b, float k) {
  // k is not clamped: from 10 to 20, a k of 1.1 gives 21, which is how an overshooting ease passes
  // the end.
  return a + (b - a) * k;
}

// q and -q are the same rotation, so a negative dot product flips the end to take the shorter arc.
// From no rotation to 270 degrees about one axis the dot is about -0.71, and the tween turns 90
// degrees the other way.
Quaternion MixRotation(const Quaternion& a, const Quaternion& b, float k) {
  // Overshooting eases (OutBack) turn a little past the end and back.
  return glm::slerp(a, glm::dot(a, b) < 0.f ? -b : b, k);
}

// Reads and writes of a transform that stop the tween once the transform is gone.
template <typename V, typename Get>
auto Reader(Ref<Transform> t, Get get) {
  return [t, get](V& out) {
    // The runner checks the tween's target before each step, but SetTarget can point that at
    // another object, so the transform itself is looked up on every read.
    Transform* tr = t.Get();
    if (!tr) return false;
    out = get(*tr);
    return true;
  };
}
template <typename V, typename Set>
auto Writer(Ref<Transform> t, Set set) {
  // Returning false makes Step mark the tween dead without calling onUpdate or onComplete.
  return [t, set](const V& v) {
    Transform* tr = t.Get();
    if (!tr) return false;
    set(*tr, v);
    return true;
  };
}

// A value behind a getter and a setter; whatever they touch is guarded by SetTarget, if at all.
template <typename V, typename Get, typename Set>
Tween Accessor(Get getter, Set setter, const V& to, float duration) {
  // The empty id means no target and both closures return true, so only a kill, or the loss of an
  // object named through SetTarget, ends this tween early.
  return Between<V>(
      ObjectId{},
      [getter](V& out) {
        out = getter ? getter() : V(0.f);
        return true;
      },
      [setter](const V& v) {
        if (setter) setter(v);
        return true;
      },
      to, duration, Mix<V>);
}

ObjectId IdOf(const Object* o) { return o ? o->id() : ObjectId{}; }

}  // namespace

// ---- transform tweens ----

Tween Tween::Move(Transform* target, const hc::Vector3& to, float duration) {
  HC_CHECK_V(target, {}, "no target transform; nothing moves");
  Ref<Transform> t(target);
  // Inside Tween the plain name Vector3 finds the static method of that name, so the type needs
  // its hc:: prefix.
  return Between<hc::Vector3>(
      target->id(), Reader<hc::Vector3>(t, [](Transform& tr) { return tr.position(); }),
      Writer<hc::Vector3>(t, [](Transform& tr, const hc::Vector3& v) { tr.SetPosition(v); }), to,
      duration, Mix<hc::Vector3>);
}

Tween Tween::MoveLocal(Transform* target, const hc::Vector3& to, float duration) {
  HC_CHECK_V(target, {}, "no target transform; nothing moves");
  Ref<Transform> t(target);
  return Between<hc::Vector3>(
      target->id(), Reader<hc::Vector3>(t, [](Transform& tr) { return tr.localPosition(); }),
      Writer<hc::Vector3>(t, [](Transform& tr, const hc::Vector3& v) { tr.SetLocalPosition(v); }),
      to, duration, Mix<hc::Vector3>);
}

Tween Tween::Scale(Transform* target, const hc::Vector3& to, float duration) {
  HC_CHECK_V(target, {}, "no target transform; nothing moves");
  Ref<Transform> t(target);
  return Between<hc::Vector3>(
      target->id(), Reader<hc::Vector3>(t, [](Transform& tr) { return tr.localScale(); }),
      Writer<hc::Vector3>(t, [](Transform& tr, const hc::Vector3& v) { tr.SetLocalScale(v); }), to,
      duration, Mix<hc::Vector3>);
}

Tween Tween::Scale(Transform* target, float to, float duration) {
  return Scale(target, hc::Vector3(to), duration);
}

Tween Tween::Rotate(Transform* target, const Quaternion& to, float duration) {
  HC_CHECK_V(target, {}, "no target transform; nothing moves");
  Ref<Transform> t(target);
  return Between<Quaternion>(
      target->id(), Reader<Quaternion>(t, [](Transform& tr) { return tr.rotation(); }),
      Writer<Quaternion>(t, [](Transform& tr, const Quaternion& q) { tr.SetRotation(q); }), to,
      duration, MixRotation);
}

Tween Tween::Rotate(Transform* target, const hc::Vector3& eulerTo, float duration) {
  return Rotate(target, Quat::Euler(eulerTo), duration);
}

Tween Tween::RotateLocal(Transform* target, const hc::Vector3& eulerTo, float duration) {
  HC_CHECK_V(target, {}, "no target transform; nothing moves");
  Ref<Transform> t(target);
  return Between<Quaternion>(
      target->id(), Reader<Quaternion>(t, [](Transform& tr) { return tr.localRotation(); }),
      Writer<Quaternion>(t, [](Transform& tr, const Quaternion& q) { tr.SetLocalRotation(q); }),
      Quat::Euler(eulerTo), duration, MixRotation);
}

Tween Tween::Path(Transform* target, std::vector<hc::Vector3> points, float duration,
                  int resolution, bool local) {
  HC_CHECK_V(target, {}, "no target transform; nothing moves");
  HC_CHECK_V(!points.empty(), {}, "no points for '", target->gameObject()->name,
             "'; nothing moves");
  Ref<Transform> t(target);
  auto s = NewState(duration);
  s->target = target->id();
  auto path = std::make_shared<CatmullRomPath>();
  // The curve is built here rather than up front so that it starts where the transform stands
  // after the delay. apply shares the path object and depends on this having run.
  s->begin = [t, path, points = std::move(points), resolution, local] {
    Transform* tr = t.Get();
    if (!tr) return false;
    std::vector<hc::Vector3> all;
    all.reserve(points.size() + 1);
    all.push_back(local ? tr->localPosition() : tr->position());
    all.insert(all.end(), points.begin(), points.end());
    *path = CatmullRomPath(std::move(all), resolution);
    return true;
  };
  s->apply = [t, path, local](float k) {
    Transform* tr = t.Get();
    if (!tr) return false;
    hc::Vector3 p = path->Evaluate(k);
    if (local)
      tr->SetLocalPosition(p);
    else
      tr->SetPosition(p);
    return true;
  };
  return Start(std::move(s));
}

// ---- getter/setter tweens ----

Tween Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration) {
  return Accessor<float>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::Vector2(std::function<hc::Vector2()> getter,
                     std::function<void(const hc::Vector2&)> setter, const hc::Vector2& to,
                     float duration) {
  return Accessor<hc::Vector2>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::Vector3(std::function<hc::Vector3()> getter,
                     std::function<void(const hc::Vector3&)> setter, const hc::Vector3& to,
                     float duration) {
  return Accessor<hc::Vector3>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
  // A constant getter makes this an ordinary accessor tween, with no target until SetTarget gives
  // it one.
  return Float([from] { return from; }, std::move(setter), to, duration);
}

// ---- killing and counting ----

int Tween::Kill(const Object* target, bool complete) {
  TweenRunner* runner = Runner();
  if (!runner || !target) return 0;
  return runner->KillTarget(target->id(), complete);
}

int Tween::KillAll(bool complete) {
  TweenRunner* runner = Runner();
  return runner ? runner->KillAll(complete) : 0;
}

int Tween::TweensOf(const Object* target) {
  TweenRunner* runner = Runner();
  return runner && target ? runner->CountTarget(target->id()) : 0;
}

int Tween::ActiveCount() {
  TweenRunner* runner = Runner();
  return runner ? runner->active() : 0;
}

// ---- the handle ----

namespace {
TweenState* Live(uint64_t id) {
  // Id 0 is the empty handle; the runner numbers from 1. A dead state can still be found until
  // Sweep removes it, hence the extra test.
  TweenRunner* runner = id ? Runner() : nullptr;
  TweenState* s = runner ? runner->Find(id) : nullptr;
  return s && !s->dead ? s : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = Live(id_)) s->ease = ease;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenState* s = Live(id_)) s->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // A delay set on a tween that has already started holds it where it is; the start value is not
  // read again.
  if (TweenState* s = Live(id_)) s->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenState* s = Live(id_)) {
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (TweenState* s = Live(id_)) s->target = IdOf(target);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenState* s = Live(id_)) s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenState* s = Live(id_)) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenState* s = Live(id_)) Runner()->Kill(*s, complete);
}

bool Tween::IsActive() const { return Live(id_) != nullptr; }

float Tween::progress() const {
  TweenState* s = Live(id_);
  if (!s || !s->started) return 0.f;
  // Measures time, not the eased value, so on a backwards yoyo loop it still rises from 0 to 1.
  return s->duration > 0.f ? std::min(1.f, s->elapsed / s->duration) : 1.f;
}

// ---- the runner ----

Tween TweenRunner::Add(std::unique_ptr<TweenState> state) {
  state->id = nextId_++;
  // Step gives a tween no time in the frame recorded here; -1 marks one made outside a frame,
  // whose time counts from its first step.
  state->bornFrame = Engine::Get().inFrame() ? Time::frameCount : -1;
  TweenState* raw = state.get();
  tweens_.push_back(std::move(state));
  byId_[raw->id] = raw;
  return Tween(raw->id);
}

TweenState* TweenRunner::Find(uint64_t id) {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

bool TweenRunner::TargetGone(const TweenState& t) const {
  return t.target.generation != 0 && !ObjectTable::Resolve(t.target);
}

// The value at the end of the last loop: a yoyo with an even count ends where it began.
void TweenRunner::Finish(TweenState& t) {
  bool backwards = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  // Writes the end directly, past the easing, so the last value does not depend on the curve or on
  // how far the frame ran over.
  if (!t.apply(backwards ? 0.f : 1.f)) return;
  if (t.onUpdate) t.onUpdate();
  if (auto done = std::move(t.onComplete)) done();
}

void TweenRunner::Kill(TweenState& t, bool complete) {
  if (t.dead) return;
  // Set before any callback runs, so a callback that kills or completes this same tween finds it
  // dead and does not finish it twice.
  t.dead = true;
  if (!complete || TargetGone(t)) return;
  // A tween completed during its delay has not read its start value yet, and apply needs that even
  // to write the end.
  if (!t.started) {
    t.started = true;
    if (!t.begin()) return;
  }
  Finish(t);
}

int TweenRunner::KillTarget(ObjectId target, bool complete) {
  int n = 0;
  // Completing one may start others; those are not part of this kill.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState& t = *tweens_[i];
    if (t.dead || !(t.target == target)) continue;
    Kill(t, complete);
    ++n;
  }
  // Step holds an index and a reference into the list, so when a callback kills tweens in mid-step
  // the removal waits for Step's own Sweep.
  if (!stepping_) Sweep();
  return n;
}

int TweenRunner::KillAll(bool complete) {
  int n = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens_[i]->dead) continue;
    Kill(*tweens_[i], complete);
    ++n;
  }
  if (!stepping_) Sweep();
  return n;
}

int TweenRunner::CountTarget(ObjectId target) const {
  int n = 0;
  for (const auto& t : tweens_)
    if (!t->dead && t->target == target && !TargetGone(*t)) ++n;
  return n;
}

int TweenRunner::active() const {
  int n = 0;
  for (const auto& t : tweens_)
    if (!t->dead && !TargetGone(*t)) ++n;
  return n;
}

void TweenRunner::Sweep() {
  // The map holds raw pointers, so an id is dropped before its state is freed. The remaining
  // tweens keep their order: of two writing the same value, the one added later still writes last.
  std::erase_if(tweens_, [this](const std::unique_ptr<TweenState>& t) {
    if (!t->dead) return false;
    byId_.erase(t->id);
    return true;
  });
}

void TweenRunner::Step(float deltaTime, float unscaledDeltaTime) {
  stepping_ = true;
  // Callbacks may append tweens during the pass; the fixed count leaves those for the next Step.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState& t = *tweens_[i];
    if (t.dead) continue;
    if (TargetGone(t)) {
      t.dead = true;
      continue;
    }
    float dt = t.bornFrame == Time::frameCount ? 0.f : (t.unscaled ? unscaledDeltaTime : deltaTime);
    if (t.delay > 0.f) {
      t.delay -= dt;
      if (t.delay > 0.f) continue;
      // Time left over from the delay goes to the tween: 0.3 s of delay and a 0.5 s frame give
      // -0.2, so 0.2 s is played at once.
      dt = -t.delay;
      t.delay = 0.f;
    }
    if (!t.started) {
      t.started = true;
      if (!t.begin()) {
        t.dead = true;
        continue;
      }
    }
    t.elapsed += dt;
    bool finished = t.duration <= 0.f;
    if (!finished) {
      // Takes off whole loops, so one long frame can pass several. With 0.5 s loops and 1.2 s
      // elapsed, a count of three leaves 0.2 s in the third loop; a count of two stops at 0.7 s,
      // which finishes the tween below.
      while (t.elapsed + kTimeEpsilon >= t.duration && (t.loops < 0 || t.loopsDone + 1 < t.loops)) {
        // The time slack can end a loop slightly early, which would otherwise leave a negative
        // remainder.
        t.elapsed = std::max(0.f, t.elapsed - t.duration);
        ++t.loopsDone;
      }
      finished = t.loops >= 0 && t.elapsed + kTimeEpsilon >= t.duration;
    }
    if (finished) {
      t.dead = true;
      Finish(t);
      continue;
    }
    float k = t.elapsed / t.duration;
    // Reversed before easing, so the way back retraces the same curve: 0.1 s into a backwards loop
    // of 0.5 s, k goes from 0.2 to 0.8.
    if (t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1) k = 1.f - k;
    if (!t.apply(Easing::Evaluate(t.ease, k))) {
      t.dead = true;
      continue;
    }
    if (t.onUpdate) {
      auto update = t.onUpdate;  // the callback may replace itself
      update();
    }
  }
  stepping_ = false;
  Sweep();
}

}  // namespace hc
