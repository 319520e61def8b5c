#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;

namespace hc {

class Collider;
class Rigidbody;

// The Bullet world of one engine. Each fixed step: transforms moved by code are pushed into
// Bullet, Bullet steps once, dynamic bodies' poses are written back to their transforms, and only
// then are the contact and trigger messages of that step sent (a handler may change the world
// freely: nothing of Bullet's is being walked by then).
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Physics;
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine (made on first use).
  static PhysicsWorld& Get();

  void FixedStep(float fixedDeltaTime) override;

  void SyncTransforms();

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& value);
  bool queriesHitTriggers = true;

  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  // Bit b of entry a: layers a and b collide.
  uint32_t CollisionMaskOf(int layer) const;

  // Hits along a ray, nearest first; with `nearestOnly` at most one.
  std::vector<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                  float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers, bool nearestOnly);

  struct Stats {
    int64_t steps = 0;
    int bodies = 0;
    int colliders = 0;
    int touchingPairs = 0;     // collision and trigger pairs in contact after the last step
    int contactPoints = 0;     // the points kept for those pairs, at most 4 a pair
    int overlappingPairs = 0;  // Bullet's pairs of overlapping bounds, at most kMaxOverlappingPairs
  };
  // How many pairs of overlapping bounds the world keeps. Bullet holds about 2 KB for each (its
  // contact manifold and algorithm), and bodies piled in one spot pair each with each: 5 000
  // footballs in one place would ask for 12.5 million pairs, some 27 GB. Past the limit no new pair
  // is made (one error line says so) and those bodies pass through each other until pairs end. The
  // "Game" scene keeps under 200 (69 of them touching).
  static constexpr int kMaxOverlappingPairs = 20000;
  Stats stats() const;

  // For benchmarks and tools that measure against Bullet itself.
  btDiscreteDynamicsWorld* bullet() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  struct Impl;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  // A body's settings changed (kinematic, gravity, mass, detection…): apply them to Bullet.
  void ApplyBodySettings(Rigidbody* rb);
  static void StopAtFirstHit(btDiscreteDynamicsWorld& world, Rigidbody* rb);
  // The nearest live body up the hierarchy that takes part in the world.
  static Rigidbody* FindBody(const Collider* c);

  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, 32> collides_{};
  int64_t steps_ = 0;
};

}  // namespace hc
