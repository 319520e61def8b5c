#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

// A movement stick in the lower-left corner: a 400 × 400 touch area with a 200 × 200 background
// at its centre (250, 250 on screen) and the handle inside the background.
class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas* hud = MakeCanvas();
    RectTransform* area = MakeRect("Movement", hud->rectTransform(), {50, 50}, {400, 400});
    RectTransform* bg = RectTransform::Create("Background", area);
    bg->SetSizeDelta({200, 200});
    bg->gameObject()->AddComponent<Image>()->sprite = "joystick_base";
    RectTransform* knob = RectTransform::Create("Handle", bg);
    knob->SetSizeDelta({80, 80});
    knob->gameObject()->AddComponent<Image>()->sprite = "joystick_handle";
    stick = area->gameObject()->AddComponent<Joystick>();
    stick->joystickName = "movement";
    stick->background = bg;
    stick->handle = knob;
  }

  Vector2 HandleCentre() { return stick->handle->screenRect().center(); }

  Joystick* stick = nullptr;
  const Vector2 centre{250, 250};
};

TEST_F(JoystickTest, ADragSetsTheAxes) {
  struct Case {
    const char* what;
    Vector2 drag;  // from the centre, in pixels
    float deadZone;
    Vector2 axes;
  };
  const float diag = std::sqrt(0.5f);
  const Case cases[] = {
      {"full right", {100, 0}, 0, {1, 0}},
      {"half right", {50, 0}, 0, {0.5f, 0}},
      {"half down", {0, -50}, 0, {0, -0.5f}},
      {"past the rim is clamped to the circle", {300, 300}, 0, {diag, diag}},
      {"inside the dead zone", {10, 0}, 0.2f, {0, 0}},
      {"outside the dead zone", {-30, 0}, 0.2f, {-0.3f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stick->deadZone = c.deadZone;
    Down(0, centre);
    EXPECT_TRUE(stick->isTouched());
    EXPECT_EQ(stick->fingerId(), 0);
    Move(0, centre + c.drag);
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4);
    // The handle shows the deflection before the dead zone, at most the background's radius.
    Vector2 shown = HandleCentre() - centre;
    EXPECT_NEAR(glm::length(shown), std::min(glm::length(c.drag), 100.f), 0.05);
    Up(0, centre + c.drag);
    EXPECT_FALSE(stick->isTouched());
    EXPECT_EQ(stick->Direction(), Vector2(0));
    EXPECT_NEAR(glm::length(HandleCentre() - centre), 0, 1e-3);
  }
}

TEST_F(JoystickTest, AFingerThatBeganOnTheAreaOwnsTheStickUntilItLifts) {
  // A finger from the game view sliding over the stick does not take it.
  Down(1, {900, 300});
  Move(1, {300, 250});
  EXPECT_FALSE(stick->isTouched());
  EXPECT_EQ(stick->Horizontal(), 0);

  Down(2, {150, 250});  // on the area, left of the background
  EXPECT_EQ(stick->fingerId(), 2);
  EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
  // A second finger on the area changes nothing; the owner keeps steering from off the area.
  Down(3, {250, 350});
  EXPECT_EQ(stick->fingerId(), 2);
  EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
  Move(2, {250, 1000});
  EXPECT_EQ(stick->fingerId(), 2);
  EXPECT_FLOAT_EQ(stick->Vertical(), 1);
  Up(3, {250, 350});
  EXPECT_TRUE(stick->isTouched());
  Up(2, {250, 1000});
  EXPECT_FALSE(stick->isTouched());
  EXPECT_EQ(stick->fingerId(), -1);
}

TEST_F(JoystickTest, SticksAreFoundByNameAndTheirAreaCanBeSwitched) {
  EXPECT_EQ(Joystick::Find("movement"), stick);
  EXPECT_EQ(Joystick::Find("cleaner"), nullptr);

  stick->customAreaSize = {640, 720};
  stick->SetCustomArea(true);
  EXPECT_TRUE(stick->usingCustomArea());
  ExpectRectNear(RectOf(stick)->screenRect(), {50, 50, 640, 720});
  Down(0, {600, 600});  // inside the larger area only
  EXPECT_TRUE(stick->isTouched());
  Up(0, {600, 600});

  stick->SetCustomArea(false);
  ExpectRectNear(RectOf(stick)->screenRect(), {50, 50, 400, 400});
  Down(0, {600, 600});
  EXPECT_FALSE(stick->isTouched());
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
  Up(0, {600, 600});

  // A stick in a hidden canvas is still found, and reads as untouched.
  Down(0, centre + Vector2(100, 0));
  stick->gameObject()->SetActive(false);
  EXPECT_EQ(Joystick::Find("movement"), stick);
  EXPECT_FALSE(stick->isTouched());
  EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(JoystickTest, AFloatingStickMovesItsBaseToTheFinger) {
  stick->type = Joystick::Type::Floating;
  const Vector2 press{120, 380};
  Down(0, press);
  EXPECT_NEAR(glm::length(stick->background->screenRect().center() - press), 0, 1e-3);
  EXPECT_EQ(stick->Direction(), Vector2(0));
  Move(0, press + Vector2(0, 50));
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4);
  Up(0, press + Vector2(0, 50));
  EXPECT_NEAR(glm::length(stick->background->screenRect().center() - centre), 0, 1e-3);
}

}  // namespace
}  // namespace hc::test
