/*
 * Registers the canvas's five widget references under their member names, so that scene files can
 * set what the countdown and the score write to.
 */
#include "game/Components/Quest/MiniGameCanvasTimer.h"

#include "engine/data/Fields.h"

namespace hc {

void MiniGameCanvasTimer::Describe(Fields<MiniGameCanvasTimer>& f) {
  f.Add("title", &MiniGameCanvasTimer::title)
      .Add("timerText", &MiniGameCanvasTimer::timerText)
      .Add("timerFillImage", &MiniGameCanvasTimer::timerFillImage)
      .Add("scoreText", &MiniGameCanvasTimer::scoreText)
      .Add("scoreFillImage", &MiniGameCanvasTimer::scoreFillImage);
}

}  // namespace hc
