#include "engine/ui/Button.h"

namespace hc {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace hc
