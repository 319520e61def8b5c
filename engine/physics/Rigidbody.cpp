/*
 * Stores a body's settings and passes motion requests to its Bullet body. The settings live in
 * plain fields, so they can change at any time; while runtime_ is set, the setters also have
 * PhysicsWorld apply them to Bullet. Velocities, forces and sleep have no field here: they go
 * straight to the Bullet body and are dropped when there is none. Enabling adds the body to the
 * world and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/physics/PhysicsWorld.h"

namespace hc {

using detail::FromBt;
using detail::ToBt;

namespace {
// One NaN or infinite component rejects the whole vector. Callers test before handing values to
// Bullet, where a NaN would spread through the body's pose and contacts.
bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Copies the settings but not runtime_, so two components never share one Bullet body; the copy
// gets its own when enabled. A new setting must be added to this list by hand or copies fall back
// to its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      freezeRotation_(other.freezeRotation_),
      detection_(other.detection_) {}

Rigidbody::~Rigidbody() {
  // PhysicsWorld::Get() needs a running engine, so Engine::Exists() is tested first for objects
  // that outlive it.
  if (runtime_ && Engine::Exists()) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  if (Engine::Exists()) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::SetMass(float kilograms) {
  // The negated comparison also catches NaN, for which every comparison is false. Infinity passes
  // it and needs the second test; like 0 or -5, it ends up as kMinimumMass.
  if (!(kilograms >= kMinimumMass) || !std::isfinite(kilograms)) {
    Log::Error("Rigidbody on '", gameObject()->name, "': mass must be at least ", kMinimumMass,
               " kg, got ", kilograms, "; using ", kMinimumMass);
    kilograms = kMinimumMass;
  }
  mass_ = kilograms;
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetDrag(float value) {
  // Negative damping is stored as 0.
  drag_ = std::max(value, 0.f);
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = std::max(value, 0.f);
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetUseGravity(bool value) {
  if (useGravity_ == value) return;
  useGravity_ = value;
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetFreezeRotation(bool value) {
  if (freezeRotation_ == value) return;
  freezeRotation_ = value;
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (detection_ == mode) return;
  detection_ = mode;
  if (runtime_) PhysicsWorld::Get().ApplyBodySettings(this);
}

Vector3 Rigidbody::velocity() const {
  return runtime_ ? FromBt(runtime_->body->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& value) {
  if (!runtime_ || isKinematic_ || !Finite(value)) return;
  runtime_->body->setLinearVelocity(ToBt(value));
  // Bullet does not integrate a sleeping body, so without waking it the new velocity would have no
  // effect until something else did.
  runtime_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return runtime_ ? FromBt(runtime_->body->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  if (!runtime_ || isKinematic_ || !Finite(value)) return;
  runtime_->body->setAngularVelocity(ToBt(value));
  runtime_->body->activate(true);
}

Vector3 Rigidbody::position() const {
  return runtime_ ? FromBt(runtime_->body->getWorldTransform().getOrigin())
                  : transform()->position();
}

Quaternion Rigidbody::rotation() const {
  return runtime_ ? FromBt(runtime_->body->getWorldTransform().getRotation())
                  : transform()->rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!runtime_ || isKinematic_ || !Finite(force)) return;
  btRigidBody& body = *runtime_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides the force by the mass, so multiplying first cancels it: 3 m/s² on 2 kg is
      // sent as 6 N and gives 3 m/s² again.
      body.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      // An impulse changes velocity at once: 10 N·s on 2 kg adds 5 m/s.
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(ToBt(force * mass_));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!runtime_ || isKinematic_ || !Finite(force) || !Finite(position)) return;
  btRigidBody& body = *runtime_->body;
  // Bullet wants the offset from the centre of mass in world axes, not the world point. With the
  // centre at (2, 0, 0), a push at (3, 0, 0) has arm (1, 0, 0), and a force of (0, 10, 0) there
  // turns the body about +z.
  btVector3 arm = ToBt(position) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      body.applyForce(ToBt(force * mass_), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(ToBt(force * mass_), arm);
      break;
  }
  body.activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!runtime_ || !Finite(position)) return;
  // The rotation is captured only when no target is pending, so this test must come before the
  // flag is set. Further calls replace just the position: (1, 0, 0) then (2, 0, 0) leaves (2, 0,
  // 0).
  if (!runtime_->hasMoveTarget) runtime_->moveRotation = rotation();
  runtime_->hasMoveTarget = true;
  runtime_->movePosition = position;
}

bool Rigidbody::IsSleeping() const {
  return runtime_ && runtime_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!runtime_ || isKinematic_) return;
  // Clearing both velocities first keeps the body from resuming its old motion when it wakes.
  runtime_->body->setLinearVelocity(btVector3(0, 0, 0));
  runtime_->body->setAngularVelocity(btVector3(0, 0, 0));
  runtime_->body->setActivationState(ISLAND_SLEEPING);
}

// Registers the setters rather than the raw fields, so values set through the table get the same
// clamping and reach a live body.
void Rigidbody::Describe(Fields<Rigidbody>& f) {
  f.Prop("mass", &Rigidbody::mass, &Rigidbody::SetMass)
      .Min(kMinimumMass)
      .Prop("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
      .Min(0)
      .Prop("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
      .Min(0)
      .Prop("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
      .Prop("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
      .Prop("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation)
      .Prop("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
            &Rigidbody::SetCollisionDetectionMode);
}

}  // namespace hc
