#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

// A mouse of the mouse hunt: while the hunt runs it wanders the navigation mesh in steps of up to
// targetRange, pausing 3 to 10 s of game time after each; caught or stopped, it stands idle at
// its start point. The cat's Interact catches it.
class MouseMiniGame : public MiniGameObject {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MouseMiniGame>& f);

  static constexpr int kWalkAreaMask = 1;  // the walkable area only
  // Points drawn per wander step before the mouse pauses and tries again: a point with no mesh
  // within reach is drawn again rather than walked to.
  static constexpr int kDraws = 8;

  float targetRange = 6.f;  // world units of a wander step
  Ref<NavMeshAgent> agent;
  Vector3 startPos{0.f};
  Vector3 startRot{0.f};  // Euler degrees
  bool isWaiting = false;
  Coroutine corWait;
  float minWait = 3.f, maxWait = 10.f;  // game seconds of a pause

  void StartAction() override;
  void StopAction() override;
  void UpdateAction() override {}
  void ResetAction() override { ResetPropeties(); }

  void ResetPropeties();
  // The next wander goal; false when no draw found the mesh.
  bool RandomTarget();
  Routine IEWait();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace hc
