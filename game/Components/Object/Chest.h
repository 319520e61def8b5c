#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Animator;

// A chest the cat opens with a key: the lid swings open, and when it is open the chest goes and
// the reward popup hands out its fish. The opening is not saved: the chest is back next visit.
class Chest : public MonoBehaviour {
 public:
  static constexpr const char* kOpenTrigger = "Open";
  static constexpr int kRewardFish = 2;

  Ref<Animator> animator;  // "Open" plays the opening; the one on this object when left unset

  static void Describe(Fields<Chest>& f);

  // Starts the opening (once: a chest already opening ignores it).
  void Open();
  // The lid is open: the chest goes and its reward comes up.
  void OnOpen();
  bool isOpening() const { return opening_; }

 private:
  bool opening_ = false;
};

}  // namespace hc
