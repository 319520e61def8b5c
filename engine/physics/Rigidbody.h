#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"
#include "engine/physics/Collider.h"

namespace hc {

enum class ForceMode {
  Force,          // newtons, over the next fixed step
  Acceleration,   // m/s², over the next fixed step, whatever the mass
  Impulse,        // N·s, at once
  VelocityChange  // m/s, at once, whatever the mass
};

// Continuous detection sweeps a fast body between steps so that it cannot pass through thin
// walls. Both continuous modes sweep against everything that can stop the body.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

// Makes its object move under physics: gravity, forces, contacts. The colliders of the object and
// of its children (down to the next body) form its shape; its centre of mass is the object's
// origin. While the object is inactive the body is out of the world; it comes back at rest.
// Moving the transform in code teleports the body there.
class Rigidbody final : public Component {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Rigidbody>& f);
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // The lightest body the solver handles well, in kilograms (files are held to it by the table).
  static constexpr float kMinimumMass = 1e-4f;

  float mass() const { return mass_; }
  void SetMass(float kilograms);
  // Linear and angular damping per second: 0 keeps the speed, 1 loses about 63 % a second.
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  // A kinematic body is moved only by its transform (or MovePosition): no gravity, no forces, and
  // contacts do not push it, but it pushes dynamic bodies.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& value);
  // The body's pose as of the last step (the transform's, while the body is out of the world).
  Vector3 position() const;
  Quaternion rotation() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position,
                          ForceMode mode = ForceMode::Force);
  // Kinematic bodies: moved there during the next step, pushing what is in the way.
  void MovePosition(const Vector3& position);

  bool IsSleeping() const;
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::PhysicsAccess;

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  detail::RuntimeSlot<detail::BodyRuntime> runtime_;
};

template <>
struct EnumNames<CollisionDetectionMode> {
  static constexpr const char* name = "CollisionDetectionMode";
  static constexpr EnumEntry<CollisionDetectionMode> table[] = {
      {CollisionDetectionMode::Discrete, "Discrete"},
      {CollisionDetectionMode::Continuous, "Continuous"},
      {CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"}};
};

}  // namespace hc
