#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

// Turns SDL's device events into the engine's input, the way a phone would deliver them:
//   - the left mouse button is finger 0 (press, drag, release) and every mouse move moves the
//     pointer; the right and middle buttons are mouse buttons 1 and 2;
//   - real touches are fingers 1, 2, … in the order they came down (ids are reused once lifted);
//   - keys by their place on the keyboard (WASD stays WASD on any layout);
//   - a game controller: left stick = "Horizontal"/"Vertical", right stick = "Mouse X"/"Mouse Y",
//     A B X Y = JoystickButton0-3, shoulders 4-5, back 6, start 7;
//   - window focus lost or regained = the application going to the background or coming back
//     (fingers held at that moment are cancelled).
// Resizes are the shell's: it tells the renderer, the engine's screen and SetWindowSize.
// Positions are drawable pixels from the bottom-left corner, whatever the window's DPI scale.
class InputMapper {
 public:
  // Stick deflections (0..1) below this read as centred.
  static constexpr float kStickDeadZone = 0.2f;
  // "Mouse X"/"Mouse Y" per second at full right-stick deflection (the mouse gives a tenth of
  // its pixels per frame, so this is a 450-pixel-a-second drag; axes
  // a device sets stay within ±1 a frame).
  static constexpr float kStickLookPerSecond = 45.f;

  InputMapper() = default;
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // The window's size in points and its drawable size in pixels, to convert mouse positions.
  void SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);

  // Returns false for events it does not handle (quit, expose …), which the shell looks at.
  bool Handle(const SDL_Event& event);
  // Before each engine frame: the right stick's look becomes this frame's mouse movement.
  void BeginFrame(float unscaledDelta);

  int fingersDown() const;

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalized(float x, float y) const;
  int FingerFor(SDL_FingerID id, bool create);
  void Stick(int axis, float value);

  int pointsW_ = 1280, pointsH_ = 720, pixelsW_ = 1280, pixelsH_ = 720;
  bool mouseDown_ = false;
  struct Finger {
    SDL_FingerID sdl;
    int id;
  };
  std::vector<Finger> fingers_;
  Vector2 move_{0}, look_{0};
  bool moveHeld_ = false, lookHeld_ = false;
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace hc
