#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"
#include "engine/nav/NavMesh.h"

namespace hc {

// How an agent steers round the other agents: keeping its distance from them and dodging them,
// or walking its path as if alone (it may then pass through them).
enum class ObstacleAvoidanceType { NoObstacleAvoidance, LowQualityObstacleAvoidance };

template <>
struct EnumNames<ObstacleAvoidanceType> {
  static constexpr const char* name = "ObstacleAvoidanceType";
  static constexpr EnumEntry<ObstacleAvoidanceType> table[] = {
      {ObstacleAvoidanceType::NoObstacleAvoidance, "NoObstacleAvoidance"},
      {ObstacleAvoidanceType::LowQualityObstacleAvoidance, "LowQualityObstacleAvoidance"}};
};

// Walks its object over the navigation mesh towards a destination, in game time (it stands still
// while the time scale is 0), steering around other agents. The object's transform follows the
// agent; moving the transform in code puts the agent there (as Warp does). Settings are read on
// every update, so they may be changed at any time.
class NavMeshAgent final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<NavMeshAgent>& f);
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float speed = 3.5f;          // m/s at most
  float acceleration = 8.f;    // m/s²
  float angularSpeed = 120.f;  // degrees per second the object turns towards its heading
  float stoppingDistance = 0;  // arrives this far from the end of its path
  float radius = 0.5f;
  float height = 2.f;
  float baseOffset = 0;  // the object's origin sits this far above the mesh
  int areaMask = NavMesh::AllAreas;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
  // Holds the agent where it is (slowing down at its acceleration) without losing its path.
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;

  // Asks for a path to `target`; it is computed on the next update (pathPending until then).
  // False when the agent is disabled or not on a navigation mesh.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  NavMeshPathStatus pathStatus() const { return path_.status; }
  // The rest of the path, from the agent on (its corners as of the last update).
  const NavMeshPath& path() const { return path_; }
  // Along the path, from the agent to its end; 0 without a path.
  float remainingDistance() const { return remainingDistance_; }
  Vector3 velocity() const { return velocity_; }
  bool isOnNavMesh() const;
  // Puts the agent at the nearest mesh point to `position` and drops its path.
  bool Warp(const Vector3& position);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;

  Vector3 destination_{0};
  NavMeshPath path_;
  float remainingDistance_ = 0;
  Vector3 velocity_{0};
  bool pathPending_ = false;
  bool hasPath_ = false;
  bool arrived_ = false;
  int crowdIndex_ = -1;
  int filterIndex_ = 0;
  uint64_t poseVersion_ = 0;
};

}  // namespace hc
