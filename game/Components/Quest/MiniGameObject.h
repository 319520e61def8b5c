#pragma once

#include <functional>

#include "engine/core/Core.h"

namespace hc {

// The base of every participant of a mini game (moles, mice, the cage, the parrot, the cleaner,
// the thieves). The game starts, updates, stops and resets its participants in list order; a
// participant reports one unit of progress through OnUpDateAction, which the game sets when it
// starts and leaves set after it stops.
class MiniGameObject : public MonoBehaviour {
 public:
  std::function<void()> OnUpDateAction;

  virtual void StartAction() = 0;
  virtual void StopAction() = 0;
  virtual void UpdateAction() = 0;
  virtual void ResetAction() = 0;

 protected:
  // One unit of progress, when the game has handed its callback over.
  void ReportProgress() {
    if (OnUpDateAction) OnUpDateAction();
  }
};

}  // namespace hc
