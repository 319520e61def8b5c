#include "engine/physics/CharacterController.h"

#include <cmath>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/physics/PhysicsWorld.h"

namespace hc {

using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kTiny = 1e-6f;

// The game object a Bullet object stands for.
const GameObject* OwnerObject(const btCollisionObject* o) {
  if (o->getUserIndex() == detail::kOwnerCollider)
    return static_cast<const Collider*>(o->getUserPointer())->gameObject();
  if (o->getUserIndex() == detail::kOwnerBody)
    return static_cast<const Rigidbody*>(o->getUserPointer())->gameObject();
  return nullptr;
}

// What the capsule collides with: solid shapes on layers that collide with its own, except its
// own object and what hangs below it (a carried object, the camera rig).
struct Blocking {
  const btCollisionObject* self;
  const Transform* owner;
  uint32_t mask;

  bool Blocks(const btBroadphaseProxy* proxy) const {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || !o->hasContactResponse()) return false;
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
    const GameObject* g = OwnerObject(o);
    return !(g && g->transform()->IsChildOf(owner));
  }
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const Blocking& b, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), blocking(b), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return blocking.Blocks(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface the motion grazes or leaves does not stop it (this is what lets the capsule
    // slide along a wall it is touching).
    if (n.dot(direction) > -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const Blocking& blocking;
  btVector3 direction;
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(const Blocking& b) : blocking(b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return blocking.Blocks(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // Bullet's normal points from the second object towards the first.
    btVector3 n = cp.m_normalWorldOnB;
    push = w0->getCollisionObject() == blocking.self ? n : -n;
    return 0;
  }
  const Blocking& blocking;
  float deepest = 0;
  btVector3 push{0, 0, 0};
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const Blocking& b, const btVector3& from, const btVector3& to)
      : ClosestRayResultCallback(from, to), blocking(b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return blocking.Blocks(proxy); }
  const Blocking& blocking;
};

struct SweepHit {
  bool hit = false;
  float distance = 0;  // how far the capsule may go, keeping the skin gap
  Vector3 normal{0};   // of the contact, which on an edge leans the way the capsule's round does
  Vector3 point{0};
};

}  // namespace

void CharacterController::SetRadius(float value) {
  radius_ = std::max(value, 0.01f);
  Rebuild();
}

void CharacterController::SetHeight(float value) {
  height_ = std::max(value, 0.f);
  Rebuild();
}

void CharacterController::OnEnable() {
  warnedDisabled_ = false;
  Collider::OnEnable();
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(const Vector3&,
                                                                 detail::ColliderRuntime&) const {
  return std::make_unique<btCapsuleShape>(radius_, std::max(height_ - 2.f * radius_, 0.f));
}

void CharacterController::ShapePose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  position = t->position() + t->rotation() * center();
  rotation = Quat::identity;
}

void CharacterController::AppendTriangles(std::vector<Vector3>&, std::vector<int>&) const {
  // A character is never part of the walkable world.
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  detail::ColliderRuntime* r = PhysicsAccess::Of(this);
  if (!isLive() || !r) {
    // Said once per controller: a caller that moves it every frame would fill the log.
    HC_CHECK_V(std::exchange(warnedDisabled_, true), CollisionFlags::None, "the controller of '",
               gameObject()->name, "' is inactive; it does not move");
    return CollisionFlags::None;
  }
  HC_CHECK_V(std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z),
             CollisionFlags::None, "motion (", motion.x, ", ", motion.y, ", ", motion.z, ") of '",
             gameObject()->name, "' is not finite; it does not move");
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SyncTransforms();  // sweeps see everything where code has put it, this capsule included
  btCollisionWorld& bt = *world.bullet();
  btCollisionObject& self = *r->object;
  const auto& capsule = static_cast<const btConvexShape&>(*r->shape);
  const Blocking blocking{&self, transform(), world.CollisionMaskOf(r->layer)};
  const float skin = std::max(skinWidth, 0.001f);
  const float walkableY = std::cos(Mathf::Clamp(slopeLimit, 0.f, 90.f) * Mathf::Deg2Rad) - 1e-4f;
  auto walkable = [&](const Vector3& n) { return n.y >= walkableY; };

  auto place = [&](const Vector3& center) {
    btTransform pose(btQuaternion::getIdentity(), ToBt(center));
    self.setWorldTransform(pose);
    self.setInterpolationWorldTransform(pose);
  };
  // The capsule may travel `length` along `dir` from `from`; the sweep reaches a skin further so
  // that a surface within the skin still counts as touched.
  auto sweep = [&](const Vector3& from, const Vector3& dir, float length) {
    SweepHit out;
    btVector3 a = ToBt(from), b = ToBt(from + dir * (length + skin));
    SweepCallback cb(blocking, a, b);
    bt.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                       btTransform(btQuaternion::getIdentity(), b), cb);
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.normal = Vec3::Normalized(FromBt(cb.m_hitNormalWorld));
    // Stop a skin short of the surface, measured across it (at a slant the way back is longer).
    float across = std::max(-Vec3::Dot(dir, out.normal), 0.2f);
    out.distance = static_cast<float>(cb.m_closestHitFraction) * (length + skin) - skin / across;
    out.point = FromBt(cb.m_hitPointWorld);
    return out;
  };
  // What the capsule steps onto. Walking onto a step, the round bottom first meets the step's
  // edge, and the contact there leans as steeply as the capsule's curve; the surface that counts
  // is the step's top, just beyond the edge in the walking direction. A short ray straight down
  // there finds it. Standing still, or walking off an edge (nothing beyond it), the contact's own
  // normal decides, so a capsule perched on an edge slides off.
  const Vector3 walkDir = Vec3::Normalized(Vector3(motion.x, 0, motion.z));
  auto groundNormal = [&](const SweepHit& h) {
    if (walkDir == Vector3(0)) return h.normal;
    Vector3 beyond = h.point + walkDir * 0.005f;
    btVector3 a = ToBt(beyond + Vector3(0, 0.05f, 0)), b = ToBt(beyond - Vector3(0, 0.05f, 0));
    RayCallback ray(blocking, a, b);
    bt.rayTest(a, b, ray);
    return ray.hasHit() ? Vec3::Normalized(FromBt(ray.m_hitNormalWorld)) : h.normal;
  };
  // Collide and slide. Sideways, every surface acts as an upright wall (`flatten`), so a capsule
  // never rides up an edge on its round bottom; climbing is the step's job.
  auto slide = [&](Vector3& pos, Vector3 move, bool flatten) {
    bool blocked = false;
    const Vector3 intent = move;
    for (int i = 0; i < kSlideIterations; ++i) {
      float length = Vec3::Magnitude(move);
      if (length < kTiny) break;
      Vector3 dir = move / length;
      SweepHit h = sweep(pos, dir, length);
      if (!h.hit || h.distance >= length) {
        pos += move;
        break;
      }
      float moved = std::max(h.distance, 0.f);
      pos += dir * moved;
      blocked = true;
      Vector3 n = h.normal;
      if (flatten) n.y = 0;
      if (Vec3::SqrMagnitude(n) < 1e-8f) break;
      n = Vec3::Normalized(n);
      Vector3 rest = dir * (length - moved);
      move = rest - n * Vec3::Dot(rest, n);
      if (Vec3::Dot(move, intent) <= 0) break;  // never slide back against the intent
    }
    return blocked;
  };

  enum class Landing { None, Walkable, Steep };
  // Goes down by `drop`; on a surface too steep to stand on, slides down along it by at most
  // `slideBudget` (the rest of the real downward motion; a step's lift is never turned into a
  // slide).
  auto descend = [&](Vector3& pos, float drop, float slideBudget) {
    SweepHit h = sweep(pos, Vec3::down, drop);
    if (!h.hit || h.distance >= drop) {
      pos.y -= drop;
      return Landing::None;
    }
    // Within the skin it rises back to the skin's height.
    float moved = std::max(h.distance, -skin);
    pos.y -= moved;
    if (walkable(h.normal) || walkable(groundNormal(h))) return Landing::Walkable;
    float rest = std::min(drop - moved, slideBudget);
    Vector3 along = Vector3(0, -rest, 0);
    along -= h.normal * Vec3::Dot(along, h.normal);
    slide(pos, along, false);
    return Landing::Steep;
  };

  // Out of anything the capsule was left overlapping (a body pushed into it, a teleport).
  Vector3 start;
  Quaternion unused;
  ShapePose(start, unused);
  const Vector3 origin = start;
  for (int i = 0; i < kRecoverIterations; ++i) {
    place(start);
    PenetrationCallback cb(blocking);
    bt.contactTest(&self, cb);
    if (cb.deepest < 1e-4f) break;
    start += FromBt(cb.push) * (cb.deepest + 1e-4f);
  }

  const Vector3 horizontal(motion.x, 0, motion.z);
  const float up = std::max(motion.y, 0.f);
  const float down = std::max(-motion.y, 0.f);
  const bool wasGrounded = grounded_;

  auto attempt = [&](bool allowStep, Vector3& pos, CollisionFlags& flags, bool& grounded,
                     Landing& landing) {
    pos = start;
    flags = CollisionFlags::None;
    if (up > 0) {
      SweepHit h = sweep(pos, Vec3::up, up);
      if (h.hit && h.distance < up) {
        pos.y += std::max(h.distance, 0.f);
        flags |= CollisionFlags::Above;
      } else {
        pos.y += up;
      }
    }
    float lift = 0;
    if (allowStep) {
      SweepHit h = sweep(pos, Vec3::up, stepOffset);
      lift = h.hit ? Mathf::Clamp(h.distance, 0.f, stepOffset) : stepOffset;
      pos.y += lift;
    }
    if (slide(pos, horizontal, true)) flags |= CollisionFlags::Sides;
    landing = descend(pos, lift + down, down);
    if (landing != Landing::None) flags |= CollisionFlags::Below;
    grounded = landing == Landing::Walkable;
  };

  Vector3 pos;
  CollisionFlags flags;
  bool grounded;
  Landing landing;
  const bool stepping =
      wasGrounded && stepOffset > 0 && Vec3::SqrMagnitude(horizontal) > kTiny * kTiny;
  attempt(stepping, pos, flags, grounded, landing);
  // A step that ends higher on a surface too steep to stand on was no step but a climb up a
  // slope: do the move again without it.
  if (stepping && landing == Landing::Steep && pos.y > start.y + 1e-3f)
    attempt(false, pos, flags, grounded, landing);

  place(pos);
  bt.updateSingleAabb(&self);
  Transform* t = transform();
  t->SetPosition(pos - t->rotation() * center());
  (void)t->position();  // a clean pose, so the next change in code bumps the version again
  r->poseVersion = t->poseVersion();

  velocity_ = Time::deltaTime > 0 ? (pos - origin) / Time::deltaTime : Vector3(0);
  grounded_ = grounded;
  flags_ = flags;
  return flags;
}

void CharacterController::Describe(Fields<CharacterController>& f) {
  f.Inherit(&Collider::Describe)
      .Prop("radius", &CharacterController::radius, &CharacterController::SetRadius)
      .Prop("height", &CharacterController::height, &CharacterController::SetHeight)
      .Add("stepOffset", &CharacterController::stepOffset)
      .Add("slopeLimit", &CharacterController::slopeLimit)
      .Add("skinWidth", &CharacterController::skinWidth);
}

}  // namespace hc
