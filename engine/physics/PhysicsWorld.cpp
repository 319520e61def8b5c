#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRuntime.h"

namespace hc {

using detail::BodyRuntime;
using detail::ColliderRuntime;
using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace {

// Friction is averaged and bounciness takes the larger of the two, so a rubber ball bounces on a
// dead floor (Bullet multiplies both by default).
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

bool IsDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
bool Moves(const btCollisionObject* o) { return o->isKinematicObject() || !o->isStaticObject(); }

// The body an object belongs to: a body's own compound, or the body a trigger follows.
const Rigidbody* OwnerBody(const btCollisionObject* o) {
  if (o->getUserIndex() == detail::kOwnerBody)
    return static_cast<const Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == detail::kOwnerCollider) {
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    if (ColliderRuntime* r = PhysicsAccess::Of(c)) return r->follows;
  }
  return nullptr;
}

// Which pairs Bullet looks at: the layer matrix (as broadphase group and mask bits), then only
// pairs that can produce something: a dynamic body on either side, or a trigger with something
// that moves. Static and kinematic shapes never touch each other, and a body's own triggers do
// not fire on the body.
// Past PhysicsWorld::kMaxOverlappingPairs no new pair is made.
struct PairFilter final : btOverlapFilterCallback {
  const btOverlappingPairCache* cache = nullptr;
  mutable bool reported = false;  // once per world

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    if (cache && cache->getNumOverlappingPairs() >= PhysicsWorld::kMaxOverlappingPairs) {
      if (!reported)
        Log::Error("Physics: more than ", PhysicsWorld::kMaxOverlappingPairs,
                   " pairs of bodies overlap (many bodies piled in one place?); bodies that "
                   "meet now pass through each other until pairs end");
      reported = true;
      return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const Rigidbody* ownerA = OwnerBody(a);
    if (ownerA && ownerA == OwnerBody(b)) return false;
    if (IsDynamic(a) || IsDynamic(b)) return true;
    bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    return trigger && (Moves(a) || Moves(b));
  }
};

// An object's layer, 0 for one out of range (reported when `report`: as the object enters).
int SafeLayer(const GameObject* g, bool report = false) {
  int layer = g->layer;
  if (layer < 0 || layer >= PhysicsLayers::kCount) {
    if (report)
      Log::Error("Physics: object '", g->name, "' is on layer ", layer,
                 ", which does not exist (0 to 31); it collides as layer 0");
    return 0;
  }
  return layer;
}

btTransform PoseOf(const Transform* t) { return ToBt(t->position(), t->rotation()); }

// Where a collider's Bullet shape sits in the world (reads the transform's pose).
btTransform ShapeTransform(const Collider* c, const ColliderRuntime& r) {
  Vector3 p;
  Quaternion q;
  c->ShapePose(p, q);
  btTransform pose = ToBt(p, q);
  pose.setOrigin(pose * r.shapeOffset);
  return pose;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  ContactTracker contacts;
  bool masksDirty = false;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  gCalculateCombinedFrictionCallback = &CombineFriction;
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->filter.cache = impl_->world.getPairCache();
  impl_->world.setGravity(ToBt(gravity_));
  collides_ = PhysicsLayers::Get().collides;
}

PhysicsWorld::~PhysicsWorld() {
  // Objects normally leave before the systems do; whatever is left is taken out here so the
  // components never point into a dead world.
  while (!impl_->colliders.empty()) RemoveCollider(impl_->colliders.back());
  while (!impl_->bodies.empty()) {
    Rigidbody* rb = impl_->bodies.back();
    impl_->world.removeRigidBody(PhysicsAccess::Of(rb)->body.get());
    impl_->bodies.pop_back();
    rb->runtime_.reset();
  }
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().System<PhysicsWorld>(); }

btDiscreteDynamicsWorld* PhysicsWorld::bullet() const { return &impl_->world; }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  return {steps_,
          static_cast<int>(impl_->bodies.size()),
          static_cast<int>(impl_->colliders.size()),
          impl_->contacts.touchingCount(),
          impl_->contacts.pointCount(),
          impl_->world.getPairCache()->getNumOverlappingPairs()};
}

// ---- layers ----

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= PhysicsLayers::kCount || b >= PhysicsLayers::kCount) return false;
  return (collides_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::CollisionMaskOf(int layer) const {
  return layer >= 0 && layer < PhysicsLayers::kCount ? collides_[layer] : 0u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  HC_CHECK(a >= 0 && b >= 0 && a < PhysicsLayers::kCount && b < PhysicsLayers::kCount, "layers ", a,
           " and ", b, " must both be 0 to 31; nothing changed");
  if (collide) {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
  impl_->masksDirty = true;
}

namespace {
// Gives an object in the world new broadphase bits and lets Bullet find its pairs again.
void Refilter(btCollisionWorld& world, btCollisionObject* o, int layer, uint32_t mask) {
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  int group = static_cast<int>(1u << layer);
  int bits = static_cast<int>(mask);
  if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == bits) return;
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = bits;
  world.refreshBroadphaseProxy(o);
}
}  // namespace

// ---- gravity ----

void PhysicsWorld::SetGravity(const Vector3& value) {
  gravity_ = value;
  impl_->world.setGravity(ToBt(value));
  for (Rigidbody* rb : impl_->bodies) ApplyBodySettings(rb);
}

// ---- membership ----

Rigidbody* PhysicsWorld::FindBody(const Collider* c) {
  if (dynamic_cast<const CharacterController*>(c)) return nullptr;
  for (Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->isLive() && rb->runtime_) return rb;
  }
  return nullptr;
}

namespace {

// Inertia, sweep radius for continuous detection and the surface of a body from its children.
void RefreshBodyShape(btCollisionWorld& world, Rigidbody* rb) {
  BodyRuntime& b = *PhysicsAccess::Of(rb);
  btRigidBody& body = *b.body;
  btCompoundShape& compound = *b.compound;
  if (rb->isKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (compound.getNumChildShapes() > 0) compound.calculateLocalInertia(rb->mass(), inertia);
    body.setMassProps(rb->mass(), inertia);
  }
  body.updateInertiaTensor();
  if (rb->collisionDetectionMode() != CollisionDetectionMode::Discrete &&
      compound.getNumChildShapes() > 0) {
    btVector3 lo, hi;
    compound.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 0.005f);
    // Sweep whenever a step moves the body by more than half its thinnest size.
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
  if (!b.colliders.empty()) {
    body.setFriction(b.colliders.front()->friction());
    body.setRestitution(b.colliders.front()->bounciness());
  }
  if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
}

}  // namespace

void PhysicsWorld::AddCollider(Collider* c) {
  Impl& I = *impl_;
  if (c->runtime_) return;
  auto* r = new ColliderRuntime;
  c->runtime_.reset(
      r, +[](ColliderRuntime* p) { delete p; });
  const bool controller = dynamic_cast<CharacterController*>(c) != nullptr;
  Rigidbody* rb = FindBody(c);
  const bool compoundChild = rb && !c->isTrigger();

  Transform* t = c->transform();
  r->scale = t->lossyScale();
  r->shape = c->MakeShape(r->scale, *r);
  if (compoundChild && !rb->isKinematic() && r->shape->isConcave()) {
    Log::Warning("MeshCollider on '", c->gameObject()->name,
                 "': a moving body cannot collide as a triangle mesh; it uses the mesh's "
                 "bounding box (make the body kinematic or use box colliders)");
    btVector3 lo, hi;
    r->shape->getAabb(btTransform::getIdentity(), lo, hi);
    r->shape = std::make_unique<btBoxShape>((hi - lo) * 0.5f);
    r->shapeOffset = (hi + lo) * 0.5f;  // the box sits where the mesh's bounds were
  }
  r->shape->setUserPointer(c);
  r->listIndex = static_cast<int>(I.colliders.size());
  I.colliders.push_back(c);

  btTransform pose = ShapeTransform(c, *r);
  r->poseVersion = t->poseVersion();

  if (compoundChild) {
    BodyRuntime& b = *PhysicsAccess::Of(rb);
    btTransform local = PoseOf(rb->transform()).inverse() * pose;
    b.compound->addChildShape(local, r->shape.get());
    b.colliders.push_back(c);
    r->body = rb;
    RefreshBodyShape(I.world, rb);
    b.body->activate(true);
    return;
  }

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(r->shape.get());
  object->setUserPointer(c);
  object->setUserIndex(detail::kOwnerCollider);
  object->setFriction(c->friction());
  object->setRestitution(c->bounciness());
  object->setWorldTransform(pose);
  object->setInterpolationWorldTransform(pose);
  int flags = c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (controller || rb) {
    // Follows its transform (a character, or a trigger riding on a body).
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object->setActivationState(DISABLE_DEACTIVATION);
    r->follows = rb;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    object->setActivationState(ISLAND_SLEEPING);
  }
  object->setCollisionFlags(flags);
  r->layer = SafeLayer(c->gameObject(), true);
  I.world.addCollisionObject(object.get(), static_cast<int>(1u << r->layer),
                             static_cast<int>(collides_[r->layer]));
  r->object = std::move(object);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  Impl& I = *impl_;
  ColliderRuntime* r = c->runtime_.get();
  if (!r) return;
  if (r->body) {
    BodyRuntime& b = *PhysicsAccess::Of(r->body);
    b.compound->removeChildShape(r->shape.get());
    b.colliders.erase(std::find(b.colliders.begin(), b.colliders.end(), c));
    RefreshBodyShape(I.world, r->body);
    b.body->activate(true);
  } else if (r->object) {
    I.world.removeCollisionObject(r->object.get());
  }
  int index = r->listIndex;
  Collider* last = I.colliders.back();
  I.colliders[index] = last;
  PhysicsAccess::Of(last)->listIndex = index;
  I.colliders.pop_back();
  c->runtime_.reset();
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  Impl& I = *impl_;
  if (rb->runtime_) return;
  auto* b = new BodyRuntime;
  rb->runtime_.reset(
      b, +[](BodyRuntime* p) { delete p; });
  b->compound = std::make_unique<btCompoundShape>(false, 0);
  btTransform pose = PoseOf(rb->transform());
  b->poseVersion = rb->transform()->poseVersion();
  btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, b->compound.get());
  info.m_startWorldTransform = pose;
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(rb);
  b->body->setUserIndex(detail::kOwnerBody);
  // Gravity is set per body (useGravity), never overwritten by the world's.
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->layer = SafeLayer(rb->gameObject(), true);
  b->listIndex = static_cast<int>(I.bodies.size());
  I.bodies.push_back(rb);
  I.world.addRigidBody(b->body.get(), static_cast<int>(1u << b->layer),
                       static_cast<int>(collides_[b->layer]));
  ApplyBodySettings(rb);

  // Colliders below that were static (or rode on a body further up) now move with this one.
  std::vector<Collider*> claim;
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(false)) {
    ColliderRuntime* r = c->runtime_.get();
    if (!r || FindBody(c) != rb) continue;
    if (r->body != rb && r->follows != rb) claim.push_back(c);
  }
  for (Collider* c : claim) {
    RemoveCollider(c);
    AddCollider(c);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  Impl& I = *impl_;
  BodyRuntime* b = rb->runtime_.get();
  if (!b) return;
  std::vector<Collider*> riders = b->colliders;
  for (Collider* c : I.colliders)
    if (PhysicsAccess::Of(c)->follows == rb) riders.push_back(c);
  for (Collider* c : riders) RemoveCollider(c);
  I.world.removeRigidBody(b->body.get());
  int index = b->listIndex;
  Rigidbody* last = I.bodies.back();
  I.bodies[index] = last;
  PhysicsAccess::Of(last)->listIndex = index;
  I.bodies.pop_back();
  rb->runtime_.reset();
  // What stays live falls back to the next body up, or becomes static.
  for (Collider* c : riders)
    if (c->isLive() && !c->gameObject()->isDestroying()) AddCollider(c);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
  Impl& I = *impl_;
  BodyRuntime* b = rb->runtime_.get();
  if (!b) return;
  btRigidBody& body = *b->body;
  const bool kinematic = rb->isKinematic();
  const bool wasKinematic = body.isKinematicObject();
  if (kinematic != wasKinematic) {
    // Bullet wants a body out of the world while it changes between kinematic and dynamic.
    I.world.removeRigidBody(&body);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    RefreshBodyShape(I.world, rb);
    if (kinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.forceActivationState(ACTIVE_TAG);
    }
    I.world.addRigidBody(&body, static_cast<int>(1u << b->layer),
                         static_cast<int>(collides_[b->layer]));
    // Mesh children are allowed on kinematic bodies only: let every child choose again.
    std::vector<Collider*> children = b->colliders;
    for (Collider* c : children) {
      RemoveCollider(c);
      AddCollider(c);
    }
  }
  RefreshBodyShape(I.world, rb);
  auto damping = [](float perSecond) {
    return Mathf::Clamp(1.f - std::exp(-std::max(perSecond, 0.f)), 0.f, 1.f);
  };
  body.setDamping(damping(rb->drag()), damping(rb->angularDrag()));
  body.setGravity(rb->useGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
  body.setAngularFactor(rb->freezeRotation() ? 0.f : 1.f);
  if (!kinematic) body.activate(true);
}

// ---- transforms ----

void PhysicsWorld::SyncTransforms() {
  Impl& I = *impl_;
  const bool masks = I.masksDirty;
  I.masksDirty = false;
  for (Rigidbody* rb : I.bodies) {
    BodyRuntime& b = *PhysicsAccess::Of(rb);
    int layer = SafeLayer(rb->gameObject());
    if (layer != b.layer || masks) {
      b.layer = layer;
      Refilter(I.world, b.body.get(), layer, collides_[layer]);
    }
    Transform* t = rb->transform();
    if (t->poseVersion() == b.poseVersion) continue;
    btTransform pose = PoseOf(t);
    b.poseVersion = t->poseVersion();
    // A teleport: for a kinematic body both ends of the step are the new pose, so Bullet gives it
    // no velocity; a dynamic body keeps the velocity it had.
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (!rb->isKinematic()) b.body->activate(true);
    I.world.updateSingleAabb(b.body.get());
  }

  std::vector<Collider*> rebuild;
  for (Collider* c : I.colliders) {
    ColliderRuntime& r = *PhysicsAccess::Of(c);
    if (r.object) {
      int layer = SafeLayer(c->gameObject());
      if (layer != r.layer || masks) {
        r.layer = layer;
        Refilter(I.world, r.object.get(), layer, collides_[layer]);
      }
    }
    Transform* t = c->transform();
    if (t->poseVersion() == r.poseVersion) continue;
    btTransform pose = ShapeTransform(c, r);
    r.poseVersion = t->poseVersion();
    if (!dynamic_cast<CharacterController*>(c) && t->lossyScale() != r.scale) {
      rebuild.push_back(c);
      continue;
    }
    if (r.body) {
      BodyRuntime& b = *PhysicsAccess::Of(r.body);
      btTransform local = PoseOf(r.body->transform()).inverse() * pose;
      for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        if (b.compound->getChildShape(i) != r.shape.get()) continue;
        const btTransform& old = b.compound->getChildTransform(i);
        if ((old.getOrigin() - local.getOrigin()).length2() > 1e-10f ||
            std::fabs(std::fabs(old.getRotation().dot(local.getRotation())) - 1.f) > 1e-6f)
          b.compound->updateChildTransform(i, local, true);
        break;
      }
    } else {
      r.object->setWorldTransform(pose);
      r.object->setInterpolationWorldTransform(pose);
      I.world.updateSingleAabb(r.object.get());
    }
  }
  for (Collider* c : rebuild) {
    RemoveCollider(c);
    AddCollider(c);
  }
}

// ---- the step ----

namespace {

struct ContinuousSweep final : btCollisionWorld::ClosestConvexResultCallback {
  ContinuousSweep(const Rigidbody* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(self), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->hasContactResponse() || OwnerBody(o) == self) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(motion) >= 0) return 1;  // already past it or leaving it
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const Rigidbody* self;
  btVector3 motion;
};

}  // namespace

// Continuous detection. Bullet sweeps only bodies with a single convex shape, and ours are
// compounds, so the sweep is done here: after the step, a sphere a little smaller than the body's
// thinnest size is swept along the step's motion, and a body that went through something is put
// back where it first touched it, keeping its velocity; the next step's contact stops it there.
void PhysicsWorld::StopAtFirstHit(btDiscreteDynamicsWorld& world, Rigidbody* rb) {
  BodyRuntime& b = *PhysicsAccess::Of(rb);
  btRigidBody& body = *b.body;
  const btVector3 from = b.stepStartOrigin;
  const btVector3 to = body.getWorldTransform().getOrigin();
  const float radius = body.getCcdSweptSphereRadius();
  if (radius <= 0 || (to - from).length2() <= body.getCcdSquareMotionThreshold()) return;
  btSphereShape probe(radius);
  ContinuousSweep cb(rb, from, to);
  cb.m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
  cb.m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
  btTransform a(btQuaternion::getIdentity(), from), z(btQuaternion::getIdentity(), to);
  world.convexSweepTest(&probe, a, z, cb);
  if (!cb.hasHit()) return;
  btTransform pose = body.getWorldTransform();
  pose.setOrigin(from.lerp(to, cb.m_closestHitFraction));
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& I = *impl_;
  SyncTransforms();
  for (Rigidbody* rb : I.bodies) {
    BodyRuntime& b = *PhysicsAccess::Of(rb);
    b.stepStartVelocity = FromBt(b.body->getLinearVelocity());
    b.stepStartOrigin = b.body->getWorldTransform().getOrigin();
    if (b.hasMoveTarget) {
      // Only the far end of the step moves: Bullet derives the kinematic body's velocity from it.
      b.body->setWorldTransform(ToBt(b.movePosition, b.moveRotation));
      b.body->activate(true);
    }
  }

  I.world.stepSimulation(dt, 0, dt);
  ++steps_;
  for (Rigidbody* rb : I.bodies)
    if (rb->collisionDetectionMode() != CollisionDetectionMode::Discrete && !rb->isKinematic())
      StopAtFirstHit(I.world, rb);

  for (Rigidbody* rb : I.bodies) {
    BodyRuntime& b = *PhysicsAccess::Of(rb);
    bool moved = b.hasMoveTarget || (!rb->isKinematic() && b.body->isActive());
    b.hasMoveTarget = false;
    if (!moved) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform* t = rb->transform();
    t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    (void)t->position();  // a clean pose, so the next change bumps the version again
    b.poseVersion = t->poseVersion();
  }

  I.contacts.Collect(I.world);
  I.contacts.Dispatch();
}

}  // namespace hc
