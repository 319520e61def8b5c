/*
 * Drives the agent round its points: Start picks the first target, and Update waits for arrival,
 * counts it, rests and then moves on, wrapping from the last point to the first.
 */
#include "scenes/SandboxWalker.h"

#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"

namespace hc::scenes {

void SandboxWalker::Start() {
  if (!points.empty()) GoTo(points.size() > 1 ? 1 : 0);
}

void SandboxWalker::GoTo(int index) {
  target_ = index;
  NavMeshAgent* agent = GetComponent<NavMeshAgent>();
  if (agent && !agent->SetDestination(points[static_cast<size_t>(index)]))
    Log::Warning("Sandbox: '", gameObject()->name, "' is not on the navigation mesh and stays put");
}

void SandboxWalker::Update() {
  NavMeshAgent* agent = GetComponent<NavMeshAgent>();
  if (!agent || points.size() < 2 || agent->pathPending()) return;
  if (restLeft_ > 0) {
    restLeft_ -= Time::deltaTime;
    if (restLeft_ <= 0) GoTo((target_ + 1) % static_cast<int>(points.size()));
    return;
  }
  // Reached only with no path pending and no rest running, so an arrival is counted once per stop.
  if (agent->hasPath() && agent->remainingDistance() > arriveDistance) return;
  ++arrivals_;
  restLeft_ = restSeconds;
}

}  // namespace hc::scenes
