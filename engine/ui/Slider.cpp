/*
 * Maps a value in a range to anchors of the fill and handle rectangles, and maps a finger position
 * back to a value. A drag turns the screen point into a fraction of the slide area, then passes
 * through SetNormalizedValue and SetValue to Set, which stores the value, moves the visuals and
 * raises the event. Reading clamps again, so a range changed later still bounds the value.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"

namespace hc {

Slider::Slider(const Slider& other)
    : Selectable(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction(other.direction),
      minValue(other.minValue),
      maxValue(other.maxValue),
      wholeNumbers(other.wholeNumbers),
      onValueChanged(other.onValueChanged),
      value_(other.value_) {}

void Slider::RemapRefs(const CloneMap& map) {
  Selectable::RemapRefs(map);
  map.Remap(fillRect);
  map.Remap(handleRect);
}

float Slider::Clamp(float v) const {
  // std::clamp requires lo <= hi, so a range given with minValue above maxValue is put in order
  // first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  HC_CHECK(std::isfinite(v), "value ", v, " of the slider '", gameObject()->name,
           "' is not a number; kept ", value());
  float before = value();
  value_ = Clamp(v);
  // The visuals are moved before the event, so listeners find the slider already showing the new
  // value.
  UpdateVisuals();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range has no fraction to compute; the slider then shows its start.
  if (minValue == maxValue) return 0.f;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) {
  if (!std::isfinite(n)) n = 0.f;
  // Also works for a falling range: from 10 to 0, a fraction of 0.25 gives 7.5.
  SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n));
}

int Slider::axis() const {
  return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int a = axis();
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Only the slide axis is changed. At 0.3 from right to left, the fill spans 0.7 to 1 and the
    // handle sits at 0.7.
    lo[a] = reversed() ? 1.f - n : 0.f;
    hi[a] = reversed() ? 1.f : n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1.f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

RectTransform* Slider::SlideArea() const {
  if (RectTransform* h = handleRect.Get())
    if (RectTransform* p = h->parentRect()) return p;
  if (RectTransform* f = fillRect.Get())
    if (RectTransform* p = f->parentRect()) return p;
  return RectTransform::Of(*gameObject());
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  grabOffset_ = Vector2(0);
  RectTransform* handle = handleRect.Get();
  if (handle && handle->ContainsScreenPoint(e.position)) {
    // Keep the finger where it grabbed the handle instead of snapping the centre to it.
    auto corners = handle->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre even when the handle is
    // rotated. The value stays as it is until the first drag.
    grabOffset_ = e.position - (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    return;
  }
  DragTo(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!IsInteractable()) return;
  DragTo(e.position);
}

void Slider::DragTo(Vector2 screenPoint) {
  RectTransform* area = SlideArea();
  Vector2 local;
  if (!area || !area->ScreenPointToLocalPoint(screenPoint - grabOffset_, local)) return;
  Rect r = area->rect();
  int a = axis();
  float length = r.size()[a];
  if (length == 0) return;
  // In an area from -100 to 100, a local 50 gives 0.75, or 0.25 when reversed. Points past the
  // ends are clamped by SetNormalizedValue.
  float n = (local[a] - r.position()[a]) / length;
  SetNormalizedValue(reversed() ? 1.f - n : n);
}

// The value is set through the variant without notification, so filling in this field does not
// raise onValueChanged.
void Slider::Describe(Fields<Slider>& f) {
  f.Inherit(&Selectable::Describe)
      .Add("fillRect", &Slider::fillRect)
      .Add("handleRect", &Slider::handleRect)
      .Add("direction", &Slider::direction)
      .Add("minValue", &Slider::minValue)
      .Add("maxValue", &Slider::maxValue)
      .Add("wholeNumbers", &Slider::wholeNumbers)
      .Prop("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Add("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

}  // namespace hc
