#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Graphic;

// The full-screen transition after the cat is hit: the picture goes dark, holds, and comes back,
// on real time (it plays while the game may be paused). A full-screen graphic on its own canvas
// above the HUD; the object is shown only while it plays.
class ScreenTransition : public MonoBehaviour {
 public:
  Ref<Graphic> cover;          // the full-screen graphic that darkens
  float fadeInSeconds = 0.5f;  // to full darkness
  float holdSeconds = 1.2f;
  float fadeOutSeconds = 0.8f;
  float darkness = 0.92f;  // the cover's alpha at its darkest

  static void Describe(Fields<ScreenTransition>& f);

  void Play();
  float duration() const { return fadeInSeconds + holdSeconds + fadeOutSeconds; }

 private:
  Routine IEPlay();
  void SetAlpha(float alpha);
};

}  // namespace hc
