/*
 * Makes a mouse wander by alternating walks and pauses. StartAction picks the first goal, Update
 * notices the arrival and starts IEWait, and IEWait picks the next goal. The isWaiting flag keeps
 * Update from starting another pause while one runs.
 */
#include "game/Components/Object/Mouse/MouseMiniGame.h"

#include "engine/core/Random.h"
#include "engine/data/Fields.h"

namespace hc {

void MouseMiniGame::Awake() {
  if (!agent) agent = GetComponent<NavMeshAgent>();
  // Needs the agent found above, so that it can be switched off until the game starts.
  StopAction();
  startPos = transform()->position();
  startRot = transform()->eulerAngles();
}

void MouseMiniGame::StartAction() {
  NavMeshAgent* a = agent.Get();
  if (!a) {
    Log::Warning("MouseMiniGame: ", gameObject()->name, " has no navigation agent");
    return;
  }
  a->SetEnabled(true);
  a->isStopped = false;
  if (!RandomTarget()) corWait = StartCoroutine(IEWait());
}

void MouseMiniGame::StopAction() {
  if (corWait) StopCoroutine(corWait);
  corWait = {};
  // A stopped routine never reaches its own reset; left true, this would keep Update from ever
  // pausing the mouse again.
  isWaiting = false;
  if (NavMeshAgent* a = agent.Get()) {
    a->isStopped = true;
    a->SetEnabled(false);
  }
}

void MouseMiniGame::ResetPropeties() {
  transform()->SetPosition(startPos);
  transform()->SetEulerAngles(startRot);
}

bool MouseMiniGame::RandomTarget() {
  NavMeshAgent* a = agent.Get();
  if (!a) return false;
  for (int i = 0; i < kDraws; ++i) {
    // The sample lies up to targetRange away and the mesh point up to targetRange from that, so
    // with 6 a goal can be nearly 12 units off.
    const Vector3 sample = transform()->position() + Random::insideUnitSphere() * targetRange;
    NavMeshHit hit;
    if (NavMesh::SamplePosition(sample, hit, targetRange, kWalkAreaMask))
      return a->SetDestination(hit.position);
  }
  return false;
}

void MouseMiniGame::Update() {
  const NavMeshAgent* a = agent.Get();
  // While a path is still being computed, the remaining distance says nothing about arrival.
  if (!a || !a->enabled() || a->isStopped || a->pathPending()) return;
  const bool arrived = a->remainingDistance() <= a->stoppingDistance &&
                       (!a->hasPath() || a->velocity() == Vector3(0.f));
  if (arrived && !isWaiting) corWait = StartCoroutine(IEWait());
}

Routine MouseMiniGame::IEWait() {
  isWaiting = true;
  co_await WaitForSeconds(Random::Range(minWait, maxWait));
  isWaiting = false;
  corWait = {};
  // No mesh in reach this time: pause once more and draw again.
  if (!RandomTarget()) corWait = StartCoroutine(IEWait());
}

void MouseMiniGame::Describe(Fields<MouseMiniGame>& f) {
  f.Add("targetRange", &MouseMiniGame::targetRange)
      .Add("agent", &MouseMiniGame::agent)
      .Add("minWait", &MouseMiniGame::minWait)
      .Add("maxWait", &MouseMiniGame::maxWait);
}

}  // namespace hc
