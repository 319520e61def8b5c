#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hc {

// A mini game's timer and score canvas: the widgets the countdown and the progress write to.
// The fill images and the score text may be absent.
class MiniGameCanvasTimer : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MiniGameCanvasTimer>& f);

  Ref<Text> title;
  Ref<Text> timerText;
  Ref<Image> timerFillImage;
  Ref<Text> scoreText;
  Ref<Image> scoreFillImage;  // read only when scoreText is set
};

}  // namespace hc
