/*
 * Forwards static calls to the world that PhysicsWorld::Get() returns, so no settings or results
 * are stored here. The overloads taking a Ray unpack it and join the origin and direction
 * versions. A RaycastHit works out its object, body and transform from its collider pointer at the
 * moment of asking.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hc {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// Looked up on each call, so the answer reflects the collider's present body, not the one at the
// time of the query. The collider must still exist.
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// For a collider on a child of a body this is the body's transform, while gameObject() still gives
// the child.
Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody()) return rb->transform();
  return collider ? collider->transform() : nullptr;
}

// The final `true` asks the world for the nearest hit alone. On a miss `hit` is left untouched, so
// callers must check the result before reading it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  auto hits =
      PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return !PhysicsWorld::Get()
              .Raycast(origin, direction, maxDistance, layerMask, triggers, true)
              .empty();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Passing `false` at the end keeps every hit instead of stopping at the nearest.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, false);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& value) { PhysicsWorld::Get().SetGravity(value); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

// The world stores which layers do collide, the opposite sense, so the flag is negated here and
// again in the getter. Ignoring layers 3 and 5 stores false for that pair.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace hc
