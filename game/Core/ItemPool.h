#pragma once

#include "engine/data/FieldsFwd.h"
#include "game/Core/GenericPoolableObject.h"

namespace hc {

// A pooled item (reward and shop items, path arrows, the ducks of the blast). With
// AutoReturnToPool it goes back by itself AutoReturnTime seconds of game time after its first use.
class ItemPool : public GenericPoolableObject {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<ItemPool>& f);
  bool AutoReturnToPool = false;
  float AutoReturnTime = 5.f;

  void Start() override {
    if (AutoReturnToPool) StartCoroutine(IEAutoReturn());
  }

 private:
  Routine IEAutoReturn() {
    co_await WaitForSeconds(AutoReturnTime);
    ReturnToPool();
  }
};

}  // namespace hc
