/*
 * Translates SDL events into calls on InputDevice. Handle sorts each event by type; mouse and
 * touch positions are first converted to pixels from the bottom-left, which relies on the sizes
 * last passed to SetWindowSize. The mouse and real touches share one set of finger ids, tracked in
 * mouseDown_ and fingers_ so that each touch begun is later ended or cancelled under the same id.
 * Stick events only store the right stick's deflection, and BeginFrame applies it once a frame,
 * while the left stick takes effect at once.
 */
#include "app/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace hc {
namespace {

// The ranges are mapped by offset, so KeyCode must keep A to Z, Alpha1 to Alpha9 and F1 to F12
// consecutive and in SDL's order: scancode C is two past A and becomes KeyCode::A plus 2. Keys
// without a mapping give None, which Handle drops.
KeyCode FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  // SDL puts 1..9 before 0 on the number row.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    // Both Enter keys give the same code, so the game can't tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// Buttons not listed, such as the stick clicks and the guide button, give None and are ignored by
// Handle.
KeyCode FromControllerButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::JoystickButton7;
    // The pad's arrows walk like the arrow keys.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

// A stick pair with a radial dead zone, rescaled so deflection starts at 0 past the zone.
Vector2 DeadZoned(Vector2 v) {
  float len = glm::length(v);
  // This return also covers a length of zero, which the division below could not take.
  if (len < InputMapper::kStickDeadZone) return Vector2(0);
  // With a zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The cap matters for
  // diagonals: (1, 1) has length 1.41 and is cut to length 1 with its direction kept.
  float scaled =
      std::min((len - InputMapper::kStickDeadZone) / (1.f - InputMapper::kStickDeadZone), 1.f);
  return v / len * scaled;
}

}  // namespace

InputMapper::~InputMapper() {
  // The mapper owns the controllers it opened, so it must go before SDL's controller subsystem is
  // shut down.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void InputMapper::SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth,
                                int pixelsHeight) {
  // Sizes of zero are raised to 1, because FromWindow divides by the size in points.
  pointsW_ = std::max(pointsWidth, 1);
  pointsH_ = std::max(pointsHeight, 1);
  pixelsW_ = std::max(pixelsWidth, 1);
  pixelsH_ = std::max(pixelsHeight, 1);
}

Vector2 InputMapper::FromWindow(float x, float y) const {
  // Points and pixels differ on a scaled display. With 1280x720 points over 2560x1440 pixels, the
  // mouse at (100, 50) becomes x = 200 and y = 1440 - 100 = 1340.
  float sx = static_cast<float>(pixelsW_) / static_cast<float>(pointsW_);
  float sy = static_cast<float>(pixelsH_) / static_cast<float>(pointsH_);
  return {x * sx, static_cast<float>(pixelsH_) - y * sy};
}

Vector2 InputMapper::FromNormalized(float x, float y) const {
  // SDL gives touches as fractions of the window with y downwards: (0.25, 0.25) in 1280x720 pixels
  // becomes (320, 540).
  return {x * static_cast<float>(pixelsW_), (1.f - y) * static_cast<float>(pixelsH_)};
}

// Finds the engine's id for an SDL finger. An unknown finger gets a new id when create is set, and
// -1 otherwise.
int InputMapper::FingerFor(SDL_FingerID id, bool create) {
  for (const Finger& f : fingers_)
    if (f.sdl == id) return f.id;
  if (!create) return -1;
  int next = 1;  // finger 0 is the mouse
  // Takes the lowest free id: with fingers 1 and 3 down, the next one is 2.
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == next; }))
    ++next;
  fingers_.push_back({id, next});
  return next;
}

int InputMapper::fingersDown() const {
  return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0);
}

// An SDL event carries one axis, but the dead zone needs the length of the pair, so the raw values
// are kept in move_ and look_ and the zone is applied to a copy.
void InputMapper::Stick(int axis, float value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      move_.x = value;
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      move_.y = -value;
      break;  // SDL's stick y grows downwards
    case SDL_CONTROLLER_AXIS_RIGHTX:
      look_.x = value;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      look_.y = -value;
      break;
    default:
      return;
  }
  Vector2 move = DeadZoned(move_);
  if (move != Vector2(0)) {
    InputDevice::SetAxis("Horizontal", move.x);
    InputDevice::SetAxis("Vertical", move.y);
    // Remembers that the stick has set the axes, so they are cleared once when it returns to the
    // centre, and jitter inside the dead zone leaves them alone.
    moveHeld_ = true;
  } else if (moveHeld_) {
    // Centred: the keys drive the axes again.
    InputDevice::ClearAxis("Horizontal");
    InputDevice::ClearAxis("Vertical");
    moveHeld_ = false;
  }
}

// SDL reports a stick only when it changes, so one held still has to be applied anew each frame.
// Scaling by the frame's time keeps the turn independent of frame rate: full deflection over 1/60
// s gives 45 / 60 = 0.75.
void InputMapper::BeginFrame(float unscaledDelta) {
  Vector2 look = DeadZoned(look_);
  if (look != Vector2(0)) {
    InputDevice::SetAxis("Mouse X", look.x * kStickLookPerSecond * unscaledDelta);
    InputDevice::SetAxis("Mouse Y", look.y * kStickLookPerSecond * unscaledDelta);
    lookHeld_ = true;
  } else if (lookHeld_) {
    InputDevice::ClearAxis("Mouse X");
    InputDevice::ClearAxis("Mouse Y");
    lookHeld_ = false;
  }
}

// True also covers events that are recognised and then dropped, such as key repeats, so the caller
// doesn't look at them again.
bool InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends further key-down events; only the first is a press.
      if (e.key.repeat) return true;
      KeyCode k = FromScancode(e.key.keysym.scancode);
      if (k == KeyCode::None) return true;
      if (e.type == SDL_KEYDOWN)
        InputDevice::PressKey(k);
      else
        InputDevice::ReleaseKey(k);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a touch
      Vector2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      InputDevice::MovePointer(p);
      // Finger 0 exists only while the left button is down; otherwise the move is just the
      // pointer's.
      if (mouseDown_) InputDevice::TouchMove(0, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The same touch arrives as a finger event, and letting the copy through would report it a
      // second time as finger 0.
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vector2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        // The checks against mouseDown_ keep begin and end in pairs: after a loss of focus has
        // cancelled finger 0, the late button release sends nothing.
        if (down && !mouseDown_) InputDevice::TouchBegin(0, p);
        if (!down && mouseDown_) InputDevice::TouchEnd(0, p);
        mouseDown_ = down;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        InputDevice::MouseButton(1, down);
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        InputDevice::MouseButton(2, down);
      }
      return true;
    }
    case SDL_FINGERDOWN: {
      int id = FingerFor(e.tfinger.fingerId, true);
      InputDevice::TouchBegin(id, FromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      // Motion never creates a finger, so one cancelled by a loss of focus stays gone until it
      // touches down again.
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id >= 0) InputDevice::TouchMove(id, FromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id < 0) return true;
      InputDevice::TouchEnd(id, FromNormalized(e.tfinger.x, e.tfinger.y));
      // Forgotten only after TouchEnd was sent, which frees the id for the next touch.
      std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event which is a device index, good for opening; in the removal event it is an
      // instance id, hence the different lookup there.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_.push_back(c);
        Log::Info("Game controller connected: ",
                  SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          // The erase has invalidated the iterator, so the loop must stop here.
          break;
        }
      }
      // A pulled cable leaves no stick held.
      for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                       SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
        Stick(axis, 0.f);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // SDL's axis runs from -32768 to 32767, so the lowest value divides to just under -1 and is
      // clamped.
      Stick(e.caxis.axis, std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyCode k = FromControllerButton(e.cbutton.button);
      if (k == KeyCode::None) return true;
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        InputDevice::PressKey(k);
      else
        InputDevice::ReleaseKey(k);
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A finger held when the window goes away is cancelled, as a phone does.
          if (mouseDown_) InputDevice::TouchCancel(0);
          mouseDown_ = false;
          for (const Finger& f : fingers_) InputDevice::TouchCancel(f.id);
          // Cleared after the loop has cancelled each finger; later motion or lift events for them
          // find no entry and are ignored.
          fingers_.clear();
          if (Engine::Exists()) Engine::Get().SetFocus(false);
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (Engine::Exists()) Engine::Get().SetFocus(true);
          return true;
        default:
          // Other window events, resizes among them, are left to the caller.
          return false;
      }
    default:
      return false;
  }
}

}  // namespace hc
