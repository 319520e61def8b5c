#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"

namespace hc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0.f;

  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
  // The body's transform when the collider moves with one, else the collider's.
  Transform* transform() const;
};

// Queries and settings of the physics world of the running engine.
struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = -1;
  // Everything but layer 2, "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  // The nearest hit along the ray within maxDistance on the layers of layerMask. A ray that starts
  // inside a convex collider does not hit that collider. An infinite distance is cut to 10 km.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first (one per collider).
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();
  static void SetGravity(const Vector3& value);
  // Whether queries with QueryTriggerInteraction::UseGlobal hit triggers (they do by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);

  // The layer collision matrix starts as the project's (PhysicsLayers) for each engine; these
  // change it for the running one.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Pushes transforms moved by code into the world now (steps and queries do it on their own).
  static void SyncTransforms();
};

}  // namespace hc
