#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/LayoutElement.h"

namespace hc {

class Canvas;
class RectTransform;

// Something drawn in a UI rectangle. The renderer reads color × tint, the rectangle's screen
// corners and the subclass's own data; touches hit live graphics with raycastTarget set, even
// fully transparent ones (an invisible touch area is a clear Image).
class Graphic : public Behaviour, public ILayoutElement {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Graphic>& f);
  Color color = Color::White();
  bool raycastTarget = true;

  // Set by a button or slider to show its state (pressed, disabled); the renderer multiplies it in.
  Color tint = Color::White();
  Color drawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  }

  RectTransform* rectTransform() const;
  // The root canvas this graphic draws on, or null.
  Canvas* canvas() const;

  // Asks the layouts around this graphic to run again at the end of the frame (its preferred
  // size may have changed).
  void SetLayoutDirty();

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  // Every graphic needs a rectangle: one is added when the object has none.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<RectTransform> registeredWith_;  // the rectangle whose graphics() lists this one
};

}  // namespace hc
