#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// A particle effect (the gas spray, the muzzle flash, the fish burst). It simulates honestly:
// particles are emitted at a rate and in bursts from a shape, fly with a start speed under
// gravity and die after their lifetime; the renderer draws particles() (later) and owns the look.
//
// Play starts (or restarts, after a stop) the emission cycle; a looping effect repeats its
// duration until stopped, a non-looping one stops emitting at its end and is done once the last
// particle has died. Stop ends the emission and lets the particles live out, or clears them. Both
// reach the effects on child objects too, as an effect is usually a small hierarchy.
class ParticleSystem final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<ParticleSystem>& f);
  enum class Shape {
    Cone,    // from a disc of `radius` facing the object's forward, spreading by `angle` degrees
    Sphere,  // from inside a sphere of `radius`, outwards
  };
  enum class SimulationSpace {
    Local,  // particles move with the object (positions relative to it)
    World,  // particles stay where they were emitted (world positions)
  };
  struct Burst {
    // The fields scene files set (see the definition).
    static void Describe(Fields<Burst>& f);
    float time = 0.f;  // seconds into each cycle
    int count = 10;
  };
  struct Settings {
    // The fields scene files set (see the definition).
    static void Describe(Fields<Settings>& f);
    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    float startLifetimeMin = 5.f, startLifetimeMax = 5.f;
    float startSpeedMin = 5.f, startSpeedMax = 5.f;
    float startSizeMin = 1.f, startSizeMax = 1.f;
    Color startColor = Color::White();
    float gravityModifier = 0.f;  // times 9.81 m/s² downwards
    int maxParticles = 1000;
    float rateOverTime = 10.f;  // particles per second
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float radius = 1.f;
    float angle = 25.f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 1;
  };
  struct Particle {
    Vector3 position{0.f};  // in the simulation space
    Vector3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
    Color color;
    float normalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
  };

  ParticleSystem() = default;
  explicit ParticleSystem(const Settings& settings) : main(settings) {}
  ~ParticleSystem() override;

  Settings main;
  // Set by a UI graphic that draws this effect in its canvas; the 3D pass leaves it out.
  bool drawnInCanvas = false;

  void Play();
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  // Emits `count` particles at once, playing or not.
  void Emit(int count);

  // Between Play and Stop (or the natural end, once the last particle has died).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && !finishedEmitting_; }
  // Still emitting or with particles in the air.
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  // A particle's position in the world, whatever the simulation space.
  Vector3 WorldPosition(const Particle& p) const;

  // One step of `seconds`; the particle system steps every live effect each frame.
  void Simulate(float seconds);

  // An effect that plays on awake starts each time its object is shown; hiding it stops and
  // clears it.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void EmitOne();
  float Random01();
  float Range(float a, float b) { return a + (b - a) * Random01(); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool finishedEmitting_ = false;
  float delayLeft_ = 0.f;
  float cycleTime_ = 0.f;
  float emitDebt_ = 0.f;     // fractional particles owed by the rate
  bool cycleStart_ = false;  // bursts at time 0 of the cycle are still due
  uint32_t rng_ = 1;
  uint32_t plays_ = 0;
};

// Steps every live particle effect in the animation phase; the renderer reads `effects()`.
class ParticleSimulation final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Particles;
  static ParticleSimulation& Get() { return Engine::Get().System<ParticleSimulation>(); }
  static ParticleSimulation* Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<ParticleSimulation>() : nullptr;
  }
  void Animate(float deltaTime, float unscaledDeltaTime) override;
  LiveList<ParticleSystem>& effects() { return effects_; }

 private:
  LiveList<ParticleSystem> effects_;
};

template <>
struct EnumNames<ParticleSystem::Shape> {
  static constexpr const char* name = "ParticleShape";
  static constexpr EnumEntry<ParticleSystem::Shape> table[] = {
      {ParticleSystem::Shape::Cone, "Cone"}, {ParticleSystem::Shape::Sphere, "Sphere"}};
};
template <>
struct EnumNames<ParticleSystem::SimulationSpace> {
  static constexpr const char* name = "SimulationSpace";
  static constexpr EnumEntry<ParticleSystem::SimulationSpace> table[] = {
      {ParticleSystem::SimulationSpace::Local, "Local"},
      {ParticleSystem::SimulationSpace::World, "World"}};
};

}  // namespace hc
