/*
 * Puts the shared clock and its settings back to the initial values declared in Time.h.
 */
#include "engine/core/Time.h"

namespace hc {

void Time::Reset() {
  time = deltaTime = fixedTime = 0.f;
  unscaledTime = unscaledDeltaTime = realtimeSinceStartup = 0.f;
  frameCount = 0;
  timeScale = 1.f;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.f / 3.f;
  targetFrameRate = -1;
}

}  // namespace hc
