#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Selectable.h"

namespace hc {

class RectTransform;

// A value between minValue and maxValue set by dragging. The fill rectangle is stretched from the
// start to the value and the handle is anchored at the value, both inside their parent (the
// "slide area"). A press on the handle drags it from where it was grabbed; a press elsewhere on
// the slider jumps the value to the finger first.
class Slider final : public Selectable {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Slider>& f);
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  // Raised with the new value whenever SetValue (or a drag) changes it.
  Event<float> onValueChanged;

  Slider() = default;
  Slider(const Slider& other);

  // Clamped to the range (and rounded with wholeNumbers) as read.
  float value() const;
  void SetValue(float v);
  // Shows a value without raising onValueChanged (a settings popup showing stored values).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void RemapRefs(const CloneMap& map) override;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  int axis() const;
  bool reversed() const;
  void UpdateVisuals();
  // Moves the value to a screen point (less the grab offset) along the slide area.
  void DragTo(Vector2 screenPoint);
  RectTransform* SlideArea() const;

  float value_ = 0.f;
  Vector2 grabOffset_{0};  // pixels from the handle's centre to where it was grabbed
};

template <>
struct EnumNames<Slider::Direction> {
  static constexpr const char* name = "SliderDirection";
  static constexpr EnumEntry<Slider::Direction> table[] = {
      {Slider::Direction::LeftToRight, "LeftToRight"},
      {Slider::Direction::RightToLeft, "RightToLeft"},
      {Slider::Direction::BottomToTop, "BottomToTop"},
      {Slider::Direction::TopToBottom, "TopToBottom"}};
};

}  // namespace hc
