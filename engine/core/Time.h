#pragma once

namespace hc {

// The clock the game reads. The engine writes the read-only fields at the start of each frame
// (and of each fixed step); game code sets timeScale, fixedDeltaTime and targetFrameRate.
struct Time {
  // Game time: scaled, stands still at timeScale 0.
  static inline float time = 0.f;
  static inline float deltaTime = 0.f;
  static inline float fixedTime = 0.f;
  // Real time since start-up as the frame loop saw it (virtual in tests), not scaled.
  static inline float unscaledTime = 0.f;
  static inline float unscaledDeltaTime = 0.f;
  static inline float realtimeSinceStartup = 0.f;
  static inline int frameCount = 0;

  static inline float timeScale = 1.f;
  static inline float fixedDeltaTime = 0.02f;
  // A frame's delta is capped here so a stall does not run hundreds of fixed steps.
  static inline float maximumDeltaTime = 1.f / 3.f;
  // Frames per second the desktop loop aims for; 0 or less means "as fast as vsync allows".
  static inline int targetFrameRate = -1;

  static void Reset();
};

}  // namespace hc
