#pragma once

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace hc {

// One finger's event as the UI sees it, in screen pixels.
struct PointerEventData {
  int fingerId = 0;
  Vector2 position{0};
  Vector2 delta{0};          // since the last frame
  Vector2 pressPosition{0};  // where the finger came down
  TouchPhase phase = TouchPhase::Began;
};

// A component that takes presses: the event system gives a finger's down to the top-most hit's
// nearest handler (the hit object or an ancestor), then that finger's drags and its up to the same
// handler, whatever it moves over. A click follows the up when the finger is lifted over the
// handler that took the down.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace hc
