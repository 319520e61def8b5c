/*
 * Feeds hand-made SDL events to InputMapper and checks what the game then reads from Input and
 * Application. An event goes in through Handle; a frame then runs BeginFrame and Step, after which
 * keys, touches and axes are read. The mapper keeps held fingers and stick positions between
 * frames, so the steps within a test build on each other and their order matters.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/InputMapper.h"

namespace hc::test {
namespace {

// A window of 640 × 360 points drawn at 1280 × 720 pixels (a 2× display).
class InputMapperTest : public EngineTest {
 protected:
  InputMapperTest() {
    // Two pixels to a point on both axes, so a mouse position that was not scaled would show up as
    // half the expected value.
    mapper.SetWindowSize(640, 360, 1280, 720);
    InputDevice::SetScreen(1280, 720, 192);
  }

  // True means the mapper took charge of the event, which includes ones it drops on purpose, such
  // as a key repeat or the motion of an unknown finger.
  void Send(const SDL_Event& e) { EXPECT_TRUE(mapper.Handle(e)) << "event type " << e.type; }
  void Frame() {
    // BeginFrame comes before Step so the frame sees the events sent since the last one. Its 1/60
    // s also sets how much a held stick turns the view.
    mapper.BeginFrame(1.f / 60.f);
    Step();
  }

  // `which` tells a real mouse from the copy SDL makes of a touch, marked SDL_TOUCH_MOUSEID.
  static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window from the top-left, unlike the mouse's
  // points.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  InputMapper mapper;
};

TEST_F(InputMapperTest, TheMouseIsFingerZeroAndThePointerInPixelsFromTheBottom) {
  Send(MouseMotion(100, 90));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0) << "moving without a press is no touch";
  // 90 points down is 180 pixels from the top, so 540 from the bottom.
  EXPECT_EQ(Input::mousePosition(), Vector3(200, 720 - 180, 0));

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 100));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // x is 500 × 2 = 1000; y is 720 - 100 × 2 = 520.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1000, 520));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Send(MouseMotion(520, 100));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // 20 points to the right make 40 pixels.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(40, 0))
      << "a drag on the right half, as a look";
  Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 520, 100));
  Frame();
  // A lifted finger stays in the list for the frame of its lift, so the game can see it end.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::touchCount(), 0) << "the right button is no finger";
  // SDL's own mouse copy of a touch is left out: the touch itself comes as a finger.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMapperTest, TouchesAreFingersFromOneUpAndIdsComeBackOnceLifted) {
  // SDL's ids may be any number; the game gets small ones in order of arrival, with 0 kept for the
  // mouse.
  Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 77, 0.75f, 0.0f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // 0.25 × 1280 = 320, and half of 720 is 360.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 360));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(960, 720)) << "SDL's y grows downwards";
  EXPECT_EQ(mapper.fingersDown(), 2);

  Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  Frame();
  // SDL finger 5 takes number 1, freed by 9001, while 77 still holds number 2.
  Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERMOTION, 424242, 0.1f, 0.1f));  // never came down: nothing
  Frame();
  bool foundReused = false;
  for (const Touch& t : Input::touches())
    foundReused = foundReused || (t.fingerId == 1 && t.phase == TouchPhase::Began);
  EXPECT_TRUE(foundReused) << "finger 1 was free again";
  // Fingers 77 and 5; the motion of 424242 added none.
  EXPECT_EQ(mapper.fingersDown(), 2);

  // Losing the window cancels every finger and sends the game to the background.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  // Cancelled fingers are still listed for one frame, as ended ones are.
  for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_FALSE(Application::isFocused);
  EXPECT_EQ(mapper.fingersDown(), 0);
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  // Focus changes as the event is handled, with no frame needed. This also leaves the shared flag
  // true for later tests.
  EXPECT_TRUE(Application::isFocused);
}

TEST_F(InputMapperTest, KeysByPlaceAndAGamepadDriveTheAxes) {
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W, true));  // held: SDL repeats, the game sees one press
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  // The same key also drives the axis, at full value.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
  Send(Key(SDL_KEYUP, SDL_SCANCODE_W));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_0));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha0));

  // Left stick: movement, past the dead zone and rescaled; SDL's stick y grows downwards.
  Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, -32767));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
  Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, -3000));  // inside the dead zone: let go
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
  // Right stick: look, as mouse movement per frame.
  Send(Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  Frame();
  // A stick pushed fully right turns at the per-second rate, so one frame of 1/60 s gets a
  // sixtieth of it.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), InputMapper::kStickLookPerSecond / 60.f, 1e-4);
  // The mapper holds the last stick value until another event comes, so letting go has to be sent.
  Send(Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);

  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  // SDL numbers its X button 2, matching JoystickButton2.
  a.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  Send(a);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton2));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Calls Handle directly because Send expects true.
  EXPECT_FALSE(mapper.Handle(quit)) << "left to the shell";
}

}  // namespace
}  // namespace hc::test
