// The look camera: which touches turn the view, the pitch limit, and when the look flag drops.
#include "CatFixture.h"

namespace hc::test {
namespace {

class MouseLookCamTest : public CatTest {
 protected:
  // Degrees per pixel at the default saved sensitivity (0.5 + 0.75) × 0.15.
  static constexpr float kPerPixel = 1.25f * 0.15f;
  float Yaw() const { return Quat::EulerAngles(view->rotation()).y; }
};

TEST_F(MouseLookCamTest, OnlyTouchesBegunOnTheRightHalfAwayFromTheHudTurnTheView) {
  struct Case {
    const char* what;
    Vector2 down;
    bool turns;
  };
  const Case cases[] = {
      {"right half", {900, 500}, true},
      {"left half, moving into the right half", {300, 500}, false},
      {"the first pixel of the right half", {640, 500}, true},
      {"the last pixel of the left half", {639, 500}, false},
      {"right half over a HUD button", {1150, 150}, false},
  };
  int finger = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float yaw = look->rotationX;
    Down(finger, c.down);
    Move(finger, c.down + Vector2(400, 0));
    Up(finger, c.down + Vector2(400, 0));
    EXPECT_NEAR(look->rotationX - yaw, c.turns ? 400 * kPerPixel : 0.f, 1e-3f);
    ++finger;
  }
}

TEST_F(MouseLookCamTest, PitchStopsAtSixtyDegreesAndYawHasNoLimit) {
  Down(1, {700, 100});
  Move(1, {700, 700});
  Move(1, {700, 710});
  EXPECT_FLOAT_EQ(look->rotationY, 60.f);
  Move(1, {700, -2000});
  EXPECT_FLOAT_EQ(look->rotationY, -60.f);
  for (int i = 1; i <= 5; ++i) Move(1, {700.f + 1000.f * static_cast<float>(i), -2000});
  EXPECT_NEAR(look->rotationX, 5000 * kPerPixel, 1e-2f);  // two and a half turns
  Up(1, {5700, -2000});
}

TEST_F(MouseLookCamTest, TwoLookFingersEachTurnByTheirOwnDeltas) {
  InputDevice::TouchBegin(1, {700, 300});
  InputDevice::TouchBegin(2, {1000, 300});
  Step();
  InputDevice::TouchMove(1, {800, 300});
  InputDevice::TouchMove(2, {1050, 320});
  Step();
  EXPECT_NEAR(look->rotationX, 150 * kPerPixel, 1e-3f);
  EXPECT_NEAR(look->rotationY, 20 * kPerPixel, 1e-3f);
  EXPECT_EQ(look->touching, (std::vector<int>{1, 2}));
  // The view trails the target: turned, and short of it.
  EXPECT_GT(Yaw(), 0.5f);
  EXPECT_LT(Yaw(), 150 * kPerPixel);
}

// The carry reads isLooking later in the frame of the release: it must still be set then, and gone
// by the next frame. A tap without movement never sets it.
TEST_F(MouseLookCamTest, TheLookFlagLastsUntilTheEndOfTheReleaseFrame) {
  bool seenAtRelease = false;
  struct Probe : MonoBehaviour {
    MouseLookCam* look = nullptr;
    bool* seen = nullptr;
    void LateUpdate() override {
      if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended)
        *seen = look->isLooking;
    }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  probe->look = look;
  probe->seen = &seenAtRelease;

  Down(1, {900, 300});
  Move(1, {880, 290});  // any direction
  EXPECT_TRUE(look->isLooking);
  Up(1, {880, 290});
  EXPECT_TRUE(seenAtRelease);
  EXPECT_FALSE(look->isLooking);

  Down(1, {900, 300});
  Up(1, {900, 300});
  EXPECT_FALSE(seenAtRelease);
}

TEST_F(MouseLookCamTest, AfterAResetTheNextDragSwingsBackTowardsTheAccumulatedAngles) {
  Down(1, {700, 300});
  for (int i = 1; i <= 40; ++i) Move(1, {700.f + 5.f * static_cast<float>(i), 300});
  Up(1, {900, 300});
  const float target = look->rotationX;
  look->ResetCam();
  EXPECT_EQ(view->localRotation(), Quat::identity);
  Down(1, {700, 300});
  Move(1, {701, 300});
  EXPECT_GT(Yaw(), 0.5f);
  EXPECT_LT(Yaw(), target);
  Up(1, {701, 300});
}

}  // namespace
}  // namespace hc::test
