/*
 * The methods here only set flags and manage the agent's slot in the crowd; the walking is done by
 * NavMeshSystem::Animate. SetDestination records a target and raises pathPending_, the next update
 * turns that into a route, and position, velocity and remaining distance are then written back.
 * crowdIndex_ ties the two sides together: -1 means no slot, so it is tested before the crowd is
 * indexed.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshSystem.h"

namespace hc {

// Copies settings only. A copied crowdIndex_ would make two agents share one slot, and destroying
// either would remove the other from the crowd.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      baseOffset(other.baseOffset),
      areaMask(other.areaMask),
      obstacleAvoidanceType(other.obstacleAvoidanceType),
      isStopped(other.isStopped),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation) {}

NavMeshAgent::~NavMeshAgent() {
  if (crowdIndex_ >= 0 && Engine::Exists()) NavMeshSystem::Get().RemoveAgent(this);
}

void NavMeshAgent::OnEnable() { NavMeshSystem::Get().AddAgent(this); }

void NavMeshAgent::OnDisable() {
  if (Engine::Exists()) NavMeshSystem::Get().RemoveAgent(this);
  // PlaceAgent leaves this flag alone, so a request still pending here would start walking once
  // the agent is enabled again.
  pathPending_ = false;
  hasPath_ = false;
  velocity_ = Vector3(0);
}

bool NavMeshAgent::isOnNavMesh() const {
  if (crowdIndex_ < 0 || !Engine::Exists()) return false;
  NavMeshSystem& nav = NavMeshSystem::Get();
  // A slot alone is not enough: the crowd also accepts agents too far from the mesh, in the
  // invalid state.
  return nav.crowd_ && nav.crowd_->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  HC_CHECK_V(isLive(), false, "the agent on '", gameObject()->name,
             "' is not active; nothing happens");
  HC_CHECK_V(std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z), false,
             "the target (", target.x, ", ", target.y, ", ", target.z, ") of '", gameObject()->name,
             "' is not a point; nothing happens");
  NavMeshSystem& nav = NavMeshSystem::Get();
  // Comes before the index test, since installing a new mesh gives agents new slots.
  nav.EnsureMesh();
  if (crowdIndex_ < 0) nav.PlaceAgent(this, transform()->position() - Vector3(0, baseOffset, 0));
  if (!isOnNavMesh()) return false;
  destination_ = target;
  pathPending_ = true;
  return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!isLive()) return false;
  NavMeshSystem& nav = NavMeshSystem::Get();
  NavMeshHit hit;
  if (!nav.Sample(position, std::max(radius, 1.f), NavMesh::AllAreas, hit)) return false;
  transform()->SetPosition(hit.position + Vector3(0, baseOffset, 0));
  // Also resets the pose version, so the next update does not take this move for one made in code
  // and resume the old destination.
  nav.PlaceAgent(this, hit.position);
  pathPending_ = false;
  return isOnNavMesh();
}

void NavMeshAgent::ResetPath() {
  pathPending_ = false;
  hasPath_ = false;
  arrived_ = false;
  path_.ClearCorners();
  remainingDistance_ = 0;
  if (crowdIndex_ < 0 || !Engine::Exists()) return;
  NavMeshSystem& nav = NavMeshSystem::Get();
  if (nav.crowd_) nav.crowd_->resetMoveTarget(crowdIndex_);
}

void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
  f.Add("speed", &NavMeshAgent::speed)
      .Add("acceleration", &NavMeshAgent::acceleration)
      .Add("angularSpeed", &NavMeshAgent::angularSpeed)
      .Add("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Add("radius", &NavMeshAgent::radius)
      .Add("height", &NavMeshAgent::height)
      .Add("baseOffset", &NavMeshAgent::baseOffset)
      .Add("areaMask", &NavMeshAgent::areaMask)
      .Add("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
      .Add("isStopped", &NavMeshAgent::isStopped)
      .Add("updatePosition", &NavMeshAgent::updatePosition)
      .Add("updateRotation", &NavMeshAgent::updateRotation)
      .Method("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace hc
