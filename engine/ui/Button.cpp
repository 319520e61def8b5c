/*
 * Runs the click listeners of an interactable button, and registers the press and its event as
 * described fields.
 */
#include "engine/ui/Button.h"

#include "engine/data/Fields.h"

namespace hc {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::Describe(Fields<Button>& f) {
  f.Inherit(&Selectable::Describe).Add("onClick", &Button::onClick).Method("Press", &Button::Press);
}

}  // namespace hc
