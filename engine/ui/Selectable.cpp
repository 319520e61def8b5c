/*
 * Keeps the pressed and interactable state of a control and shows it as a tint on the target
 * graphic. State changes made through the methods here end in UpdateTint, which works the tint out
 * afresh from the current fields; a direct write to the public transition or colors shows only at
 * its next run.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace hc {

// A copy starts unpressed: the press belonged to the original's finger.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      PointerHandler(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      interactable_(other.interactable_) {}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  UpdateTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

void Selectable::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  // Without this, a control switched off during a press would come back looking pressed.
  if (!value) pressed_ = false;
  UpdateTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (transition == Transition::None) {
    g->tint = Color::White();
    return;
  }
  // Disabled wins over pressed. The multiplier scales alpha too, so a disabled alpha of 0.5 with a
  // multiplier of 0.5 gives 0.25.
  Color c = !interactable_ ? colors.disabledColor
            : pressed_     ? colors.pressedColor
                           : colors.normalColor;
  float m = colors.colorMultiplier;
  g->tint = {c.r * m, c.g * m, c.b * m, c.a * m};
}

void ColorBlock::Describe(Fields<ColorBlock>& f) {
  f.Add("normalColor", &ColorBlock::normalColor)
      .Add("pressedColor", &ColorBlock::pressedColor)
      .Add("disabledColor", &ColorBlock::disabledColor)
      .Add("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Describe(Fields<Selectable>& f) {
  f.Add("transition", &Selectable::transition)
      .Add("colors", &Selectable::colors)
      .Add("targetGraphic", &Selectable::targetGraphic)
      .Prop("interactable", &Selectable::interactable, &Selectable::SetInteractable)
      .Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace hc
