#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hc {

class Canvas;
class Component;
class GameObject;
class Graphic;

// A graphic under a screen point. The pointers stay valid until the end of the frame.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector2 screenPosition{0};
};

// Routes touches to the UI. At the start of each frame (before any Update) it reads hc::Input's
// touches: a finger coming down goes to the handler of the top-most graphic under it (see
// PointerHandler), and every finger's "over UI" answer is taken for the frame.
class EventSystem {
 public:
  // The engine's event system (made with the UI system on first use).
  static EventSystem* current();

  // Every live raycastTarget graphic under the point, top-most first: canvases by sorting order
  // (then later in the hierarchy on top), inside a canvas later-drawn first (children over their
  // parent, later siblings over earlier ones).
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // Whether the pointer (which follows the first touch) was over a UI graphic at the start of
  // this frame.
  bool IsPointerOverGameObject() const { return pointerOverUi_; }
  // Whether this finger was over a UI graphic at the start of this frame (false for a finger not
  // down).
  bool IsPointerOverGameObject(int fingerId) const;

 private:
  friend class UiSystem;
  struct Finger {
    int id = 0;
    Ref<Component> handler;  // took the press; gets the drags and the up
    Vector2 pressPosition{0};
    bool overUi = false;
    bool seen = false;  // still reported by Input this frame
  };

  // Called by the UI system at the start of the frame.
  void Process();
  Finger* FindFinger(int id);
  const Finger* FindFinger(int id) const;

  std::vector<Finger> fingers_;
  bool pointerOverUi_ = false;
};

}  // namespace hc
