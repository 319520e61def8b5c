#pragma once
// The Bullet side of the physics components. Only the physics sources include this file.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace hc::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet object's user index says its user pointer is.
enum OwnerKind : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

struct ColliderRuntime {
  std::unique_ptr<btCollisionShape> shape;
  // Triangle data a mesh shape points into; kept as long as the shape.
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Offset of the Bullet shape in the collider's frame (zero but for stand-in shapes).
  btVector3 shapeOffset{0, 0, 0};
  // A standalone object (static collider, trigger, character controller)…
  std::unique_ptr<btCollisionObject> object;
  // …or a child shape of this body's compound.
  Rigidbody* body = nullptr;
  // The body a trigger follows (messages name it as the attached body).
  Rigidbody* follows = nullptr;
  int listIndex = -1;
  uint64_t poseVersion = 0;
  Vector3 scale{1};
  int layer = 0;
};

struct BodyRuntime {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;
  int listIndex = -1;
  uint64_t poseVersion = 0;
  int layer = 0;
  Vector3 stepStartVelocity{0};
  btVector3 stepStartOrigin{0, 0, 0};
  bool hasMoveTarget = false;
  Vector3 movePosition{0};
  Quaternion moveRotation{1, 0, 0, 0};
};

// The collider behind a Bullet object; for a body's compound, behind its child `childIndex`.
// Bullet names the triangle rather than the child when a compound holds a mesh: an index out of
// range means the mesh child (or the first).
inline Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kOwnerBody) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
  const int n = compound->getNumChildShapes();
  if (n == 0) return nullptr;
  if (childIndex < 0 || childIndex >= n) {
    childIndex = 0;
    for (int i = 0; i < n; ++i)
      if (compound->getChildShape(i)->isConcave()) childIndex = i;
  }
  return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Reaches the Bullet side of a component from the physics sources.
struct PhysicsAccess {
  static ColliderRuntime* Of(const Collider* c);
  static BodyRuntime* Of(const Rigidbody* rb);
};

}  // namespace hc::detail

namespace hc::detail {
inline ColliderRuntime* PhysicsAccess::Of(const Collider* c) { return c->runtime_.get(); }
inline BodyRuntime* PhysicsAccess::Of(const Rigidbody* rb) { return rb->runtime_.get(); }
}  // namespace hc::detail
