/*
 * Simulates particle effects on the CPU: an effect moves its live particles, emits new ones over a
 * timed cycle and keeps them in a vector that others read to draw. OnEnable lists the effect with
 * the shared simulation, whose Animate then steps it with scaled or unscaled time until OnDisable
 * or the destructor removes it. Play, Stop, Pause and Clear act on the effects found through the
 * object's hierarchy, while PlaySelf and StopSelf change a single one. PlaySelf resets the delay,
 * cycle time, emission debt and random state that Simulate then advances.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"

namespace hc {
namespace {
constexpr float kGravity = 9.81f;
// A cycle shorter than this would make the emission loop spin; effects are never that short.
constexpr float kMinDuration = 0.05f;
}  // namespace

ParticleSystem::~ParticleSystem() {
  // Find gives null when the engine no longer exists, so an effect may outlive it.
  if (ParticleSimulation* sim = ParticleSimulation::Find()) sim->effects().Remove(this);
}

void ParticleSystem::OnEnable() {
  ParticleSimulation::Get().effects().Add(this);
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  if (ParticleSimulation* sim = ParticleSimulation::Find()) sim->effects().Remove(this);
  // This also drops a pause; otherwise PlaySelf on the next enable would only resume instead of
  // starting a new cycle.
  StopSelf(true);
}

// ---- control ----

void ParticleSystem::Play() {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop(bool clear) {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
    p->StopSelf(clear);
}

void ParticleSystem::Pause() {
  // Only playing effects are paused: a pause flag on a stopped one would make its next Play take
  // the resume branch and emit nothing.
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
    if (p->playing_) p->paused_ = true;
}

void ParticleSystem::Clear() {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
    p->particles_.clear();
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the delay, cycle time and debt, so the cycle goes on where it was paused.
  if (paused_) {
    paused_ = false;
    return;
  }
  // Play during emission changes nothing. Once emission has ended a new cycle starts, even while
  // older particles are still in the air.
  if (isEmitting()) return;
  playing_ = true;
  finishedEmitting_ = false;
  delayLeft_ = std::max(0.f, main.startDelay);
  cycleTime_ = 0.f;
  emitDebt_ = 0.f;
  cycleStart_ = true;
  // Each play draws a new but reproducible pattern.
  rng_ = main.randomSeed * 2654435761u + (++plays_) * 40503u;
  // Xorshift never leaves zero, so a zero state would yield the same value for ever.
  if (rng_ == 0) rng_ = 1;
}

// Without clear, the remaining particles still age and move, as Simulate returns early only when
// the vector is empty too.
void ParticleSystem::StopSelf(bool clear) {
  playing_ = false;
  paused_ = false;
  finishedEmitting_ = true;
  if (clear) particles_.clear();
}

// ---- simulation ----

float ParticleSystem::Random01() {
  // xorshift32: the effects keep their own sequence, so they never disturb the game's Random.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 / 16777216.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped, not queued for later.
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Vector3 point(0.f), direction(0.f, 0.f, 1.f);
  if (main.shape == Shape::Cone) {
    // A point on the disc; its direction leans out by the cone angle at the rim.
    float r = std::sqrt(Random01()), a = Random01() * 2.f * Mathf::PI;
    // The square root in r spreads points evenly over the area: a draw of 0.25 gives r = 0.5,
    // whose disc is a quarter of the whole.
    Vector2 u(r * std::cos(a), r * std::sin(a));
    point = Vector3(u * main.radius, 0.f);
    // The lean grows with the distance from the centre: at 45 degrees a point halfway out leans
    // atan(0.5), about 27 degrees. The clamp stays short of 90, where the tangent blows up.
    float spread = std::tan(std::clamp(main.angle, 0.f, 89.f) * Mathf::Deg2Rad);
    direction = Vec3::Normalized(Vector3(u * spread, 1.f));
  } else {
    Vector3 d(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    // Points outside the unit sphere are redrawn, as the cube's corners would otherwise get extra
    // particles. About 52% of draws land inside, and the limit bounds the work.
    for (int tries = 0; tries < 8 && Vec3::SqrMagnitude(d) > 1.f; ++tries)
      d = Vector3(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    point = d * main.radius;
    // A point almost at the centre has no usable direction to normalise, so it goes up.
    direction = Vec3::SqrMagnitude(d) > 1e-8f ? Vec3::Normalized(d) : Vec3::up;
  }
  Particle p;
  p.lifetime = std::max(1e-3f, Range(main.startLifetimeMin, main.startLifetimeMax));
  p.size = Range(main.startSizeMin, main.startSizeMax);
  p.color = main.startColor;
  Vector3 velocity = direction * Range(main.startSpeedMin, main.startSpeedMax);
  if (main.simulationSpace == SimulationSpace::World && transform()) {
    p.position = transform()->TransformPoint(point);
    p.velocity = transform()->TransformDirection(velocity);
  } else {
    p.position = point;
    p.velocity = velocity;
  }
  particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == SimulationSpace::World || !transform()) return p.position;
  return transform()->TransformPoint(p.position);
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_ || seconds <= 0.f) return;
  if (!playing_ && particles_.empty()) return;

  Vector3 gravity = Vec3::down * (kGravity * main.gravityModifier);
  // Local particles store velocity along the object's axes, so world-down gravity is turned into
  // them; a tilted object's particles still fall downwards.
  if (main.simulationSpace == SimulationSpace::Local && transform())
    gravity = transform()->InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
  }
  // Ageing and removal come before emission, so particles emitted below start at age 0 and first
  // move in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (isEmitting()) {
    float left = seconds;
    if (delayLeft_ > 0.f) {
      delayLeft_ -= left;
      // The part of the step beyond the delay is spent emitting: with 0.3 s of delay left and a
      // 0.5 s step, left becomes 0.2.
      left = delayLeft_ > 0.f ? 0.f : -delayLeft_;
      delayLeft_ = std::max(0.f, delayLeft_);
    }
    const float duration = std::max(kMinDuration, main.duration);
    // The step is cut at cycle ends: at 0.9 of a 1 s loop, 0.3 s runs as 0.1 and then 0.2 in the
    // next cycle.
    while (left > 0.f && !finishedEmitting_) {
      float step = std::min(left, duration - cycleTime_);
      float from = cycleTime_, to = cycleTime_ + step;
      // A slice covers times after from up to and including to, so a burst on a boundary fires
      // once; the first slice also includes from, for bursts at time 0.
      for (const Burst& b : main.bursts)
        if ((cycleStart_ ? b.time >= from : b.time > from) && b.time <= to) Emit(b.count);
      cycleStart_ = false;
      emitDebt_ += std::max(0.f, main.rateOverTime) * step;
      // Whole particles are emitted and the fraction carries over: at 10 per second and 0.016 s
      // steps, the seventh brings the debt to 1.12, emitting one and keeping 0.12.
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
      cycleTime_ = to;
      left -= step;
      if (cycleTime_ >= duration) {
        if (main.loop) {
          cycleTime_ = 0.f;
          cycleStart_ = true;
        } else {
          finishedEmitting_ = true;
        }
      }
    }
  }
  // A looping effect does not reach this by itself, since only the non-looping branch sets
  // finishedEmitting_ here.
  if (playing_ && finishedEmitting_ && particles_.empty()) playing_ = false;
}

// ---- the system ----

void ParticleSimulation::Animate(float deltaTime, float unscaledDeltaTime) {
  effects_.ForEach([&](ParticleSystem& p) {
    p.Simulate(p.main.useUnscaledTime ? unscaledDeltaTime : deltaTime);
  });
}

void ParticleSystem::Burst::Describe(Fields<Burst>& f) {
  f.Add("time", &Burst::time).Add("count", &Burst::count);
}

void ParticleSystem::Settings::Describe(Fields<Settings>& f) {
  // Scene files refer to these quoted names, so renaming one breaks files that use it.
  f.Add("duration", &Settings::duration)
      .Add("loop", &Settings::loop)
      .Add("playOnAwake", &Settings::playOnAwake)
      .Add("startDelay", &Settings::startDelay)
      .Add("startLifetimeMin", &Settings::startLifetimeMin)
      .Add("startLifetimeMax", &Settings::startLifetimeMax)
      .Add("startSpeedMin", &Settings::startSpeedMin)
      .Add("startSpeedMax", &Settings::startSpeedMax)
      .Add("startSizeMin", &Settings::startSizeMin)
      .Add("startSizeMax", &Settings::startSizeMax)
      .Add("startColor", &Settings::startColor)
      .Add("gravityModifier", &Settings::gravityModifier)
      .Add("maxParticles", &Settings::maxParticles)
      .Add("rateOverTime", &Settings::rateOverTime)
      .Add("bursts", &Settings::bursts)
      .Add("shape", &Settings::shape)
      .Add("radius", &Settings::radius)
      .Add("angle", &Settings::angle)
      .Add("simulationSpace", &Settings::simulationSpace)
      .Add("useUnscaledTime", &Settings::useUnscaledTime)
      .Add("randomSeed", &Settings::randomSeed);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f.Add("main", &ParticleSystem::main)
      .Method("Play", &ParticleSystem::Play)
      .Method("Pause", &ParticleSystem::Pause)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit);
}

}  // namespace hc
