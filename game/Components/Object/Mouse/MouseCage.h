#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

// The mouse hunt's cage: open from the start of the hunt to its stop.
class MouseCage : public MiniGameObject {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MouseCage>& f);

  static constexpr const char* kIsOpen = "isOpen";

  Ref<Animator> animator;

  void StartAction() override { SetOpen(true); }
  void StopAction() override {}
  void UpdateAction() override {}
  void ResetAction() override { SetOpen(false); }

 private:
  void SetOpen(bool open) {
    if (Animator* a = animator.Get()) a->SetBool(kIsOpen, open);
  }
};

}  // namespace hc
