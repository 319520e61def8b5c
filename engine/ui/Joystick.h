#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/PointerEvents.h"

namespace hc {

class RectTransform;

// An on-screen stick. The joystick's own rectangle is its touch area: a finger that comes down
// in it owns the stick until it is lifted, wherever it wanders, and other fingers are ignored
// meanwhile. The stick's axes are the finger's offset from the background's pivot over the
// background's half size times handleRange, clamped to the unit circle; the handle follows the
// finger that far. A Floating stick first moves its background to where the finger came down.
//
// Game code finds sticks by name (`Joystick::Find("movement")`). The touch area has a default
// and a custom size; SetCustomArea switches between them and lays the stick out again.
class Joystick final : public Behaviour, public PointerHandler {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Joystick>& f);
  enum class Type { Fixed, Floating };
  enum class AxisOptions { Both, Horizontal, Vertical };

  std::string joystickName;
  Type type = Type::Fixed;
  AxisOptions axisOptions = AxisOptions::Both;
  // How far the handle travels, in background half-sizes; full deflection is reached there.
  float handleRange = 1.f;
  // Deflections shorter than this (0..1) read as zero.
  float deadZone = 0.f;
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  // Touch-area sizes (the area's sizeDelta); zero takes the size the area had when it woke.
  Vector2 defaultAreaSize{0};
  Vector2 customAreaSize{0};
  // Which size the area starts with.
  bool customArea = false;

  Joystick();
  Joystick(const Joystick& other);
  ~Joystick() override;

  // The stick registered under this name: a live one first, else any (an inactive stick reads
  // as untouched). Null when there is none.
  static Joystick* Find(std::string_view name);

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vector2 Direction() const { return input_; }
  bool isTouched() const { return finger_ >= 0; }
  // The finger that owns the stick, -1 when untouched.
  int fingerId() const { return finger_; }

  bool usingCustomArea() const { return customArea; }
  void SetCustomArea(bool custom);

  void RemapRefs(const CloneMap& map) override;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  // The area must catch touches: a clear Image is added when the object has no graphic.
  void Awake() override;
  void OnDisable() override { Release(); }

 private:
  // Sizes the area and puts background and handle back at rest (unless a finger holds them).
  void Relayout();
  void Release();
  void Follow(Vector2 screenPoint);
  void RememberRest();

  Vector2 input_{0};
  Vector2 backgroundRest_{0};
  int finger_ = -1;
  bool awoken_ = false;
  bool restKnown_ = false;
};

template <>
struct EnumNames<Joystick::Type> {
  static constexpr const char* name = "JoystickType";
  static constexpr EnumEntry<Joystick::Type> table[] = {{Joystick::Type::Fixed, "Fixed"},
                                                        {Joystick::Type::Floating, "Floating"}};
};
template <>
struct EnumNames<Joystick::AxisOptions> {
  static constexpr const char* name = "AxisOptions";
  static constexpr EnumEntry<Joystick::AxisOptions> table[] = {
      {Joystick::AxisOptions::Both, "Both"},
      {Joystick::AxisOptions::Horizontal, "Horizontal"},
      {Joystick::AxisOptions::Vertical, "Vertical"}};
};

}  // namespace hc
