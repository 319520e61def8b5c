#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

// The mole lover game's tap handler: each frame of play, a tap that lands on a raised mole hits
// it and counts one.
class MoleLoverMiniGame : public MiniGameObject {
 public:
  static void Describe(Fields<MoleLoverMiniGame>& f);

  static constexpr float kTapRange = 100.f;  // units the tap ray reaches
  static constexpr const char* kTapLayer = "InteractableObject";

  void StartAction() override {}
  void StopAction() override {}
  void UpdateAction() override;
  void ResetAction() override {}
};

}  // namespace hc
