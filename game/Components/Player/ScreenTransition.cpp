/*
 * Darkens the cover and clears it again in three phases, with Play() restarting a single coroutine
 * that works out the alpha each frame from the real time elapsed.
 */
#include "game/Components/Player/ScreenTransition.h"

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

namespace hc {

void ScreenTransition::Describe(Fields<ScreenTransition>& f) {
  f.Add("cover", &ScreenTransition::cover)
      .Add("fadeInSeconds", &ScreenTransition::fadeInSeconds)
      .Add("holdSeconds", &ScreenTransition::holdSeconds)
      .Add("fadeOutSeconds", &ScreenTransition::fadeOutSeconds)
      .Add("darkness", &ScreenTransition::darkness);
}

void ScreenTransition::SetAlpha(float alpha) {
  if (Graphic* g = cover.Get()) g->color.a = alpha;
}

void ScreenTransition::Play() {
  if (!gameObject()->activeInHierarchy()) return;
  // Two running curves would both write the cover's alpha, so a replay drops the earlier one.
  StopAllCoroutines();
  StartCoroutine(IEPlay());
}

Routine ScreenTransition::IEPlay() {
  // Stepped by hand on real time: the fall plays under a paused game too.
  float t = 0;
  const float total = duration();
  while (t < total) {
    float a = darkness;
    // With the defaults, t = 0.25 gives 0.46, t = 1 holds 0.92 and t = 2.1 gives 0.46 again. A
    // fade of zero length is never divided by.
    if (t < fadeInSeconds && fadeInSeconds > 0)
      a = darkness * t / fadeInSeconds;
    else if (t > fadeInSeconds + holdSeconds && fadeOutSeconds > 0)
      a = darkness * (1.f - (t - fadeInSeconds - holdSeconds) / fadeOutSeconds);
    SetAlpha(Mathf::Clamp01(a));
    co_await WaitForNextFrame();
    t += Time::unscaledDeltaTime;
  }
  SetAlpha(0);
}

}  // namespace hc
