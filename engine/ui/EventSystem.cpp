/*
 * Turns the frame's touches into press, drag, release and click calls on UI components. Process
 * raycasts each touch and keeps a record per finger id until Input stops reporting it. The handler
 * that took the press is stored there and gets the later drags and the release, wherever the
 * finger has moved. The over-UI answers taken on the way serve the queries until the next Process.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace hc {
namespace {

// The component that takes presses for a hit object: its own, else its nearest ancestor's.
Component* HandlerFor(GameObject* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->componentAt(i);
      if (c->isLive() && dynamic_cast<PointerHandler*>(c)) return c;
    }
  }
  return nullptr;
}

// Looked up afresh before each call, because an earlier callback may have disabled or destroyed
// the component.
PointerHandler* LiveHandler(const Ref<Component>& ref) {
  Component* c = ref.Get();
  return c && c->isLive() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() { return &UiSystem::Get().events(); }

EventSystem::Finger* EventSystem::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

const EventSystem::Finger* EventSystem::FindFinger(int id) const {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  const Finger* f = FindFinger(fingerId);
  return f && f->overUi;
}

void EventSystem::Process() {
  for (auto& f : fingers_) f.seen = false;
  // A copy: handlers run game code, which must not see the list change under it.
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    std::vector<RaycastResult> hits = RaycastAll(t.position);
    // Only the front hit counts: when neither it nor its ancestors handle pointers, the press goes
    // to nobody, even if a graphic behind it has a handler.
    Component* top = hits.empty() ? nullptr : HandlerFor(hits.front().gameObject);
    PointerEventData e{t.fingerId, t.position, t.deltaPosition, t.position, t.phase};

    Finger* f = FindFinger(t.fingerId);
    if (!f) {
      fingers_.emplace_back();
      f = &fingers_.back();
      f->id = t.fingerId;
      // A finger first seen after it came down (the UI woke up meanwhile) presses nothing.
      if (t.phase != TouchPhase::Began) f->pressPosition = t.position;
    }
    f->seen = true;
    f->overUi = !hits.empty();

    if (t.phase == TouchPhase::Began) {
      f->pressPosition = t.position;
      f->handler = top;
      if (PointerHandler* h = LiveHandler(f->handler)) h->OnPointerDown(e);
      continue;
    }
    Ref<Component> pressed = f->handler;
    e.pressPosition = f->pressPosition;
    if (t.phase == TouchPhase::Moved) {
      if (PointerHandler* h = LiveHandler(pressed)) h->OnDrag(e);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Cleared before the callbacks run; the local copy still carries the handler through the
      // release and the click.
      f->handler = nullptr;
      // Decided before OnPointerUp, whose game code may change the objects involved. Pressing a
      // button's label and lifting over its icon still clicks, as both resolve to the same
      // handler; a canceled touch gets the release but no click.
      bool clicked = t.phase == TouchPhase::Ended && top && pressed == top;
      if (PointerHandler* h = LiveHandler(pressed)) h->OnPointerUp(e);
      if (clicked)
        if (PointerHandler* h = LiveHandler(pressed)) h->OnPointerClick(e);
    }
  }
  // A finger that Input dropped without an end phase is forgotten here, with no release or click
  // call.
  std::erase_if(fingers_, [](const Finger& f) { return !f.seen; });
  pointerOverUi_ = !RaycastAll(Vector2(Input::mousePosition())).empty();
}

}  // namespace hc
