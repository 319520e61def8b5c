/*
 * Feeds raw device events to the engine and checks what game code would read after each frame.
 * Calls on InputDevice are followed by a Step before the checks, because the Input queries reflect
 * a frame that has taken the events in. One test covers keys and the axes they drive, the other
 * touches and the mouse values derived from them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace hc::test {
namespace {

class InputTest : public EngineTest {};

TEST_F(InputTest, KeysHaveOneFrameEdgesAndDriveTheSmoothedAxes) {
  InputDevice::PressKey(KeyCode::D);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(Input::GetKey(KeyCode::D));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
  // The raw axis jumps to 1 at once, while the smoothed one is still on its way after a single
  // frame and arrives within the next half second.
  EXPECT_GT(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_LT(Input::GetAxis("Horizontal"), 1.f);
  Advance(0.5);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);

  // Pressed and released before one frame: down this frame, up the next.
  InputDevice::ReleaseKey(KeyCode::D);
  InputDevice::PressKey(KeyCode::Space);
  InputDevice::ReleaseKey(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));

  // A stick sets the axis directly until it lets go.
  InputDevice::SetAxis("Vertical", -0.5f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
  InputDevice::ClearAxis("Vertical");
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndThePointerFollowsTheFirst) {
  InputDevice::TouchBegin(3, {100, 100});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100.f);

  InputDevice::TouchBegin(4, {900, 300});
  // Finger 3 goes from (100, 100) to (110, 120), a delta of (10, 20), which the mouse axes report
  // at a tenth of its size: 1 and 2.
  InputDevice::TouchMove(3, {110, 120});
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 20));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 110.f);  // still the first finger
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.f);

  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButton(0));

  InputDevice::TouchEnd(3, {110, 120});
  InputDevice::TouchCancel(4);
  // Finished touches stay listed for this one frame so that their last phase can be read; the
  // count drops to 0 on the next.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));

  // A tap shorter than a frame still shows Began, then Ended.
  InputDevice::TouchBegin(0, {5, 5});
  InputDevice::TouchEnd(0, {5, 5});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace hc::test
