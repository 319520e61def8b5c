#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  JoystickButton0,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0};       // pixels, origin bottom-left
  Vector2 deltaPosition{0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static inline float dpi = 96.f;
};

// What the game reads: axes by name, keys, the pointer and touches, as of the current frame.
// Devices (the desktop shell) and tests feed it through InputDevice; a frame sees each key or
// touch change at most once, later changes wait for the next frame.
class Input {
 public:
  // "Horizontal" and "Vertical" follow WASD and the arrow keys (smoothed, 3 units a second) unless
  // a device sets them directly (a stick); "Mouse X" and "Mouse Y" are the pointer's movement this
  // frame, a tenth of its pixels, unless set directly.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Button 0 is the primary touch (the mouse is finger 0 on the desktop).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Follows the first touch; without touches, the last pointer position a device reported.
  static Vector3 mousePosition();

  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
};

class InputDevice {
 public:
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // A stick or a test sets an axis directly; ClearAxis hands it back to the keys or the pointer.
  static void SetAxis(std::string_view name, float value);
  static void ClearAxis(std::string_view name);
  static void MovePointer(Vector2 position);
  static void TouchBegin(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchEnd(int fingerId, Vector2 position);
  static void TouchCancel(int fingerId);
  // Extra mouse buttons (1 right, 2 middle); button 0 comes from touches.
  static void MouseButton(int button, bool down);
  static void SetScreen(int width, int height, float dpi);
  static void Reset();

  // Called by the engine at the start of each frame with the frame's unscaled delta.
  static void BeginFrame(float unscaledDelta);
};

}  // namespace hc
