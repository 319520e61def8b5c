#pragma once

#include "engine/core/Event.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Selectable.h"

namespace hc {

// A press is a finger going down and coming up over the button; a finger that came down
// elsewhere and is lifted over it does not click.
class Button final : public Selectable {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Button>& f);
  Event<> onClick;

  Button() = default;
  Button(const Button&) = default;

  // What a click does, for code and tests that press a button by name: onClick runs when the
  // button is live and interactable. Returns whether it ran.
  bool Press();

  void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace hc
