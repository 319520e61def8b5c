/*
 * Casts a ray through the Bullet world and returns at most one hit per collider, nearest first.
 * Raycast brings Bullet up to date with the transforms, lets RayCollector gather raw hits, then
 * turns each into its collider. Layers are tested twice: coarsely per Bullet object during the
 * cast, then exactly per collider afterwards.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/physics/PhysicsWorld.h"

namespace hc {

using detail::FromBt;
using detail::ToBt;

// Ray casts against the physics world.

namespace {
// Rays longer than this lose precision in Bullet; "infinite" rays are cut here.
constexpr float kMaxRayDistance = 10000.f;

struct RayCollector final : btCollisionWorld::RayResultCallback {
  struct Raw {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
  };
  uint32_t mask = ~0u;
  bool triggers = true;
  std::vector<Raw> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!triggers && !o->hasContactResponse()) return false;
    // A body's children may sit on other layers: they are sorted out one by one.
    if (o->getUserIndex() == detail::kOwnerBody) return true;
    // A standalone object holds one collider, so its group bit is enough to reject it early.
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = -1;
    // Shape part -1 marks the index as a compound child. Otherwise it is a triangle number, and
    // child stays -1 so ColliderOf falls back to the mesh child.
    if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
      child = r.m_localShapeInfo->m_triangleIndex;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), n});
    m_collisionObject = r.m_collisionObject;
    // The fraction is never lowered here, so Bullet does not shorten the ray and farther hits
    // still arrive.
    return m_closestHitFraction;  // keep going: every hit is wanted
  }
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int layerMask,
                                              QueryTriggerInteraction triggers, bool nearestOnly) {
  std::vector<RaycastHit> out;
  float len = Vec3::Magnitude(direction);
  // Written as a negation so that a NaN distance also returns empty.
  if (len < 1e-8f || !(maxDistance > 0.f)) return out;
  // Must precede the cast, or objects moved since the last step would be hit at their old poses.
  SyncTransforms();
  Vector3 dir = direction / len;
  float distance = std::min(maxDistance, kMaxRayDistance);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  RayCollector cb;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.triggers = triggers == QueryTriggerInteraction::Collide ||
                (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  bullet()->rayTest(from, to, cb);

  for (const auto& h : cb.hits) {
    Collider* c = detail::ColliderOf(h.object, h.child);
    if (!c) continue;
    int layer = c->gameObject()->layer;
    // The range test comes first because shifting by a negative or too large layer is undefined.
    if (layer < 0 || layer >= PhysicsLayers::kCount || !((cb.mask >> layer) & 1u)) continue;
    // Fraction 0.25 of a 40 unit ray gives 10.
    float d = h.fraction * distance;
    auto same =
        std::find_if(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == c; });
    // A mesh can report several triangles; the nearest one stands for the collider.
    if (same != out.end()) {
      if (d < same->distance) *same = {c, origin + dir * d, Vec3::Normalized(FromBt(h.normal)), d};
      continue;
    }
    out.push_back({c, origin + dir * d, Vec3::Normalized(FromBt(h.normal)), d});
  }
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // Cutting is right only after the sort, as Bullet reports hits in no distance order.
  if (nearestOnly && out.size() > 1) out.resize(1);
  return out;
}

}  // namespace hc
