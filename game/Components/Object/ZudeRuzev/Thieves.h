#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Quest/MiniGameObject.h"

namespace hc {

// The Zude Ruzev night's one participant: it hands the family's belongings to the two burglars
// in list order, thief 1 first, and counts every item that reaches the door as one unit.
class Thieves : public MiniGameObject {
 public:
  static void Describe(Fields<Thieves>& f);

  Ref<Thief> thief1, thief2;
  std::vector<Ref<Stuff>> listStuff;  // in order of preference

  void StartAction() override;
  void StopAction() override {}
  void UpdateAction() override {}
  void ResetAction() override;

  void SetTargetThief1() { SetTargetThief(thief1.Get()); }
  void SetTargetThief2() { SetTargetThief(thief2.Get()); }
  // One item has reached the door.
  void OnStealComplete(Thief* thief);

 private:
  // The next item neither stolen nor reserved to `thief`; none left ends its part in the night.
  void SetTargetThief(Thief* thief);

  bool playing_ = false;  // from the start to the reset: a delivery after the end hands nothing out
};

}  // namespace hc
