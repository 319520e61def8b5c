#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

class ParrotMiniGame;

// The player's paddle in the duel: steered in its local height and depth, inside its box, by the
// keyboard's axes or, when they are idle, by the on-screen stick "cleaner". Its trigger volume
// catches the parrot's feather and raises OnHitParrot.
class Cleaner : public MiniGameObject {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Cleaner>& f);

  static constexpr const char* kStickName = "cleaner";

  Ref<ParrotMiniGame> parrotMiniGame;
  Event<> OnHitParrot;
  float minY = 0.3f, maxY = 0.5f;   // local height
  float minZ = -0.2f, maxZ = 0.2f;  // local depth; pushing right goes towards minZ
  float Speed = 0.5f;               // local units a second at full stick
  bool isPlaying = false;

  void StartAction() override { isPlaying = true; }
  void StopAction() override { isPlaying = false; }
  void UpdateAction() override {}
  void ResetAction() override {}

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace hc
