#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// On the parrot the cat can carry about the house. Carried to its cage and locked up, the carried
// bird goes away and `realParrot`, the one sitting inside the cage, is shown instead.
class Parrot : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Parrot>& f);

  Ref<GameObject> realParrot;
};

}  // namespace hc
