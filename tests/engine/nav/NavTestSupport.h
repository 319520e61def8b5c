#pragma once

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"

namespace hc::test {

// A two-storey test house, 12 × 8 m:
//   ground floor: top at y = 0, x in [-6, 6], z in [-4, 4];
//   upper floor:  top at y = 3, x in [-6, -1];
//   stairs:       15 steps of 0.2 m up towards -X, 0.4 m deep, along z in [2.8, 4], x in [-1, 5];
//   a wall:       2.5 m high on the ground floor at x = 2, from z = -4 to z = 1, so that a walk
//                 along z = -3 has to go round its end;
//   an island:    a floor top at y = 0, x in [8, 10], cut off from the house by a 2 m gap.
inline void BuildHouse(bool withIsland = true) {
  auto slab = [](const std::string& name, Vector3 center, Vector3 size, bool ground) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(center);
    g->AddComponent<BoxCollider>(size);
    if (ground) g->AddComponent<NavMeshSource>();
    return g;
  };
  slab("ground floor", {0, -0.1f, 0}, {12, 0.2f, 8}, true);
  slab("upper floor", {-3.5f, 2.9f, 0}, {5, 0.2f, 8}, true);
  for (int i = 1; i <= 15; ++i) {
    float top = 0.2f * i;
    float x = 5.f - 0.4f * i + 0.2f;
    slab("step " + std::to_string(i), {x, top / 2, 3.4f}, {0.4f, top, 1.2f}, true);
  }
  slab("wall", {2, 1.25f, -1.5f}, {0.2f, 2.5f, 5}, false);
  if (withIsland) slab("island", {9, -0.1f, 0}, {2, 0.2f, 2}, true);
}

class NavTest : public EngineTest {
 protected:
  NavTest() { Time::targetFrameRate = 50; }

  NavMeshAgent* Agent(const std::string& name, const Vector3& feet) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(feet);
    auto* a = g->AddComponent<NavMeshAgent>();
    a->radius = 0.3f;
    a->height = 1.7f;
    a->speed = 2.f;
    return a;
  }
  // The arrival test the game uses: no path being computed, within the stopping distance, and
  // standing still (or no path left).
  static bool Arrived(const NavMeshAgent* a) {
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance &&
           (!a->hasPath() || a->velocity() == Vector3(0));
  }
  // Steps frames until `done` holds or `seconds` of game time pass; calls `each` every frame.
  bool StepUntil(const std::function<bool()>& done, double seconds,
                 const std::function<void()>& each = nullptr) {
    for (double t = 0; t < seconds; t += 0.02) {
      Step();
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace hc::test
