#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/ParticleSystem.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

// One mole of the mole lover game. It waits hidden, rises, waits up (only then can a tap hit it),
// and sinks again, on game time; only its local height changes.
class MoleMiniGame : public MiniGameObject {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MoleMiniGame>& f);

  bool canInteract = false;  // fully up and not yet on its way down
  float lowerY = 0.f;        // local height of the hidden pose
  float higherY = 0.1f;      // local height of the raised pose
  Ref<ParticleSystem> effectHit;
  float minWait = 3.f, maxWait = 5.f;  // game seconds hidden, and up
  float moveDuration = 0.5f;           // seconds a rise or a descent takes

  void StartAction() override;
  void StopAction() override;
  void UpdateAction() override {}
  void ResetAction() override { ResetState(); }

  void Hit();
  void ForceDown();
  void Up();
  void Down();
  Routine IEUp();
  Routine IEDown();
  // At lowerY at once, and not to be hit.
  void ResetState();

 protected:
  void Awake() override { ResetState(); }

 private:
  void MoveTo(float y, std::function<void()> done);
  void Halt();
};

}  // namespace hc
