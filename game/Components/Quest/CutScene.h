#pragma once

#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"

namespace hc {

// One cut scene: a timeline that drives its cameras and animated objects, and its skip button.
// The timeline's last key is the signal "End", which hands the screen back exactly as the skip
// button does.
class CutScene : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<CutScene>& f);

  static constexpr const char* kEndSignal = "End";

  Ref<PlayableDirector> timeLine;
  Ref<Button> skipButton;
  std::vector<Ref<GameObject>> activeAfterObject;  // shown whenever the cut scene is reset

  // Resets the cut scene, then plays its timeline from the start.
  void PlayCutScene();
  // Back to the first frame at once (the animated objects take their start poses).
  void StopCutScene();
  void OnSkipButtonClick();
  // What the skip button and the timeline's end both run: reset, then hand the screen back.
  void EndCutScene();

 protected:
  void Awake() override;

 private:
  bool wired_ = false;
};

}  // namespace hc
