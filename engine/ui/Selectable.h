#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace hc {

// Tints for the states of a control; the target graphic's tint is the state's colour times
// colorMultiplier.
struct ColorBlock {
  // The fields scene files set (see the definition).
  static void Describe(Fields<ColorBlock>& f);
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
};

// The base of controls that take presses (buttons, sliders): an interactable switch and state
// tints on a target graphic.
class Selectable : public Behaviour, public PointerHandler {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Selectable>& f);
  enum class Transition { None, ColorTint };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic tinted by the state; the graphic on the control's own object when left empty.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Live and interactable: presses do something.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }

  void RemapRefs(const CloneMap& map) override { map.Remap(targetGraphic); }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  void Awake() override;
  void OnEnable() override { UpdateTint(); }
  void OnDisable() override;
  void UpdateTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

template <>
struct EnumNames<Selectable::Transition> {
  static constexpr const char* name = "SelectableTransition";
  static constexpr EnumEntry<Selectable::Transition> table[] = {
      {Selectable::Transition::None, "None"}, {Selectable::Transition::ColorTint, "ColorTint"}};
};

}  // namespace hc
