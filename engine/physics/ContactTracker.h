#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class btCollisionWorld;

namespace hc {

class Collider;

// Which collider pairs touch after each step, and the enter / stay / exit messages that follow
// from comparing with the step before. Pairs are kept by collider, not by Bullet object, so a pair
// whose collider briefly left the world (its object switched off and on between two steps)
// carries on without a second enter.
class ContactTracker {
 public:
  // Reads the contact manifolds of the step Bullet just took. Runs no game code.
  void Collect(btCollisionWorld& world);
  // Sends the messages found by the last Collect to both parties.
  void Dispatch();
  int touchingCount() const { return static_cast<int>(touching_.size()); }
  int pointCount() const { return points_; }

  // The contact points kept for one pair: as many as one of Bullet's manifolds holds. A pair met
  // through several manifolds (a collider made of many pieces) keeps the deepest.
  static constexpr size_t kMaxPointsPerPair = 4;

 private:
  struct Key {
    uint32_t ai, ag, bi, bg;
    auto operator<=>(const Key&) const = default;
  };
  struct Touch {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> points;  // as seen from a
    Vector3 velocityA{0}, velocityB{0};
  };
  enum class Phase { Enter, Stay, Exit };
  struct Message {
    Phase phase;
    const Touch* touch;
  };

  void Send(Phase phase, const Touch& touch, bool toA);

  std::map<Key, Touch> touching_;
  std::vector<Touch> ended_;
  std::vector<Message> messages_;
  int points_ = 0;
};

}  // namespace hc
