#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace hc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0};
  // Points away from the other collider, towards the one receiving the message.
  Vector3 normal{0};
  float separation = 0.f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other party of the contact. Valid during the call.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other's body, or null when it is static
  Transform* transform = nullptr;
  // The other's velocity minus this one's, as they were when the step began (so an impact shows
  // the speed it came in with, not what was left after the bounce).
  Vector3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace hc
