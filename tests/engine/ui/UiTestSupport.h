#pragma once

#include <string>

#include "EngineFixture.h"
#include "engine/ui/Ui.h"

namespace hc::test {

// A UI test: a 1280×720 screen and helpers to build rectangles and drive fingers. Canvases made
// by MakeCanvas use a 1280×720 reference, so canvas units are pixels unless a test says otherwise.
class UiTest : public EngineTest {
 protected:
  Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0) {
    RectTransform* rt = RectTransform::Create(std::move(name));
    Canvas* c = rt->gameObject()->AddComponent<Canvas>();
    c->referenceResolution = {1280, 720};
    c->sortingOrder = sortingOrder;
    return c;
  }

  // A rectangle pinned by its lower-left corner at `at` (canvas units from the parent's
  // lower-left), `size` large.
  static RectTransform* MakeRect(std::string name, RectTransform* parent, Vector2 at,
                                 Vector2 size) {
    RectTransform* rt = RectTransform::Create(std::move(name), parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return rt;
  }

  static Image* MakeImage(std::string name, RectTransform* parent, Vector2 at, Vector2 size) {
    return MakeRect(std::move(name), parent, at, size)->gameObject()->AddComponent<Image>();
  }

  static RectTransform* RectOf(Component* c) { return c->GetComponent<RectTransform>(); }
  static RectTransform* RectOf(Canvas* c) { return c->rectTransform(); }

  // One frame per finger change, the way a device reports them.
  void Down(int finger, Vector2 at) {
    InputDevice::TouchBegin(finger, at);
    Step();
  }
  void Move(int finger, Vector2 to) {
    InputDevice::TouchMove(finger, to);
    Step();
  }
  void Up(int finger, Vector2 at) {
    InputDevice::TouchEnd(finger, at);
    Step();
  }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace hc::test
