/*
 * Turns one finger's presses and drags into a two-axis value and moves a background and a handle
 * to show it. A press claims the stick and, like each later drag by that finger, goes through
 * Follow, which stores the axes and places the handle. Lifting the finger or disabling the
 * component goes through Release, which zeroes the axes and lets Relayout restore the resting
 * picture. The resting place must be recorded before a floating press moves the background. A
 * shared registry, kept by constructors and destructor, serves lookup by name.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hc {
namespace {
// Every joystick that exists, awake or not, so a stick in a hidden canvas can still be found.
std::vector<Joystick*>& Registry() {
  static std::vector<Joystick*> all;
  return all;
}
}  // namespace

Joystick::Joystick() { Registry().push_back(this); }

// A copy starts untouched: the finger belonged to the original.
Joystick::Joystick(const Joystick& other)
    : Behaviour(other),
      PointerHandler(other),
      joystickName(other.joystickName),
      type(other.type),
      axisOptions(other.axisOptions),
      handleRange(other.handleRange),
      deadZone(other.deadZone),
      background(other.background),
      handle(other.handle),
      defaultAreaSize(other.defaultAreaSize),
      customAreaSize(other.customAreaSize),
      customArea(other.customArea) {
  // The touch and rest state is left at its defaults, so the copy's own Awake measures its sizes
  // and resting place afresh.
  Registry().push_back(this);
}

// The registry holds raw pointers, so a stick left in it would make Find read freed memory.
Joystick::~Joystick() { std::erase(Registry(), this); }

Joystick* Joystick::Find(std::string_view name) {
  Joystick* fallback = nullptr;
  for (Joystick* j : Registry()) {
    if (j->joystickName != name || j->isDestroying()) continue;
    if (j->isActiveAndEnabled()) return j;
    // The first inactive match is only kept in reserve, because an active stick with the same name
    // may come later in the list.
    if (!fallback) fallback = j;
  }
  return fallback;
}

void Joystick::RemapRefs(const CloneMap& map) {
  map.Remap(background);
  map.Remap(handle);
}

void Joystick::Awake() {
  if (!RectTransform::Of(*gameObject())) gameObject()->AddComponent<RectTransform>();
  if (!GetComponent<Graphic>()) gameObject()->AddComponent<Image>()->color = Color::Clear();
  RectTransform* area = RectTransform::Of(*gameObject());
  if (defaultAreaSize == Vector2(0)) defaultAreaSize = area->sizeDelta();
  // Must follow the line above: with both sizes zero and an area of 300 by 200, the default
  // becomes (300, 200) and the custom size then copies it.
  if (customAreaSize == Vector2(0)) customAreaSize = defaultAreaSize;
  RememberRest();
  awoken_ = true;
  Relayout();
}

void Joystick::SetCustomArea(bool custom) {
  customArea = custom;
  // Before Awake the sizes may still be zero, so only the flag is stored and Awake's own Relayout
  // applies it.
  if (awoken_) Relayout();
}

void Joystick::Relayout() {
  if (RectTransform* area = RectTransform::Of(*gameObject()))
    area->SetSizeDelta(customArea ? customAreaSize : defaultAreaSize);
  if (isTouched()) return;  // the finger keeps its stick where it is until it lets go
  RectTransform* bg = background.Get();
  if (!bg) return;
  if (restKnown_) bg->SetAnchoredPosition(backgroundRest_);
  if (RectTransform* h = handle.Get()) h->SetLocalPivotPosition(bg->rect().center());
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (isTouched() || !isActiveAndEnabled()) return;
  RectTransform* bg = background.Get();
  if (!bg) return;
  finger_ = e.fingerId;
  RememberRest();
  if (type == Type::Floating) {
    Vector2 local;
    RectTransform* parent = bg->parentRect();
    if (parent && parent->ScreenPointToLocalPoint(e.position, local))
      bg->SetLocalPivotPosition(local);
  }
  // Runs after the floating move, so the deflection is measured from the background's new place.
  Follow(e.position);
}

// Where the background sits untouched, taken once it is known (it may be wired after Awake).
void Joystick::RememberRest() {
  if (restKnown_) return;
  if (RectTransform* bg = background.Get()) {
    backgroundRest_ = bg->anchoredPosition();
    restKnown_ = true;
  }
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (e.fingerId == finger_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (e.fingerId == finger_) Release();
}

void Joystick::Follow(Vector2 screenPoint) {
  RectTransform* bg = background.Get();
  Vector2 local;
  if (!bg || !bg->ScreenPointToLocalPoint(screenPoint, local)) return;
  Rect r = bg->rect();
  Vector2 centre = r.center();
  // Per axis, the distance that counts as full deflection: a background 200 wide with handleRange
  // 1 gives 100, so a finger 50 right of centre reads 0.5. A zero reach reads as 0 instead of
  // dividing by zero.
  Vector2 reach = r.size() * 0.5f * std::max(handleRange, 0.f);
  Vector2 v{reach.x != 0 ? (local.x - centre.x) / reach.x : 0.f,
            reach.y != 0 ? (local.y - centre.y) / reach.y : 0.f};
  // The locked axis is dropped before the length is taken, so sideways drift neither shrinks the
  // other axis in the clamp nor lifts it out of the dead zone.
  if (axisOptions == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions == AxisOptions::Vertical) v.x = 0;
  float length = glm::length(v);
  if (length > 1.f) v /= length;
  // The handle shows the clamped deflection; the dead zone only silences the axes.
  if (RectTransform* h = handle.Get()) h->SetLocalPivotPosition(centre + v * reach);
  input_ = length < deadZone ? Vector2(0) : v;
}

void Joystick::Release() {
  input_ = Vector2(0);
  if (finger_ < 0) return;
  // Cleared before Relayout, which would otherwise see a touched stick and leave the background
  // and handle where they are.
  finger_ = -1;
  if (awoken_) Relayout();
}

void Joystick::Describe(Fields<Joystick>& f) {
  f.Add("joystickName", &Joystick::joystickName)
      .Add("type", &Joystick::type)
      .Add("axisOptions", &Joystick::axisOptions)
      .Add("handleRange", &Joystick::handleRange)
      .Add("deadZone", &Joystick::deadZone)
      .Add("background", &Joystick::background)
      .Add("handle", &Joystick::handle)
      .Add("defaultAreaSize", &Joystick::defaultAreaSize)
      .Add("customAreaSize", &Joystick::customAreaSize)
      .Prop("customArea", &Joystick::usingCustomArea, &Joystick::SetCustomArea);
}

}  // namespace hc
