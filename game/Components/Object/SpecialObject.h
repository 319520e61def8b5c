#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Object/SpecialType.h"

namespace hc {

class Collider;

// A weapon pickup spot: a trigger volume that offers its special weapon (through the special-item
// popup) to the cat walking in empty-pawed: wielding nothing and carrying nothing.
class SpecialObject : public MonoBehaviour {
 public:
  SpecialType type = SpecialType::Gas;

  static void Describe(Fields<SpecialObject>& f);

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace hc
