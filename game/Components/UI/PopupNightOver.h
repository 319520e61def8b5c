#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "game/Components/UI/BasePanel.h"

namespace hc {

// The end of the Zude Ruzev night, won or lost (the game stands at time scale 0 under it): back to
// the home screen, or the gameplay scene once more. There is nothing left to go back to in the
// house, so the popup has no close and Esc leaves it open.
class PopupNightOver : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupNightOver>& f);

  Ref<Button> homeButton, continueButton;

  void OnHomeButtonClick();
  // The gameplay scene again, in the mode it was loaded in: a night chosen on the home screen
  // starts over, a night begun in the main house goes back to the main house.
  void OnContinueButtonClick();
  void OnCloseButtonClick() override {}

 protected:
  void Start() override;
};

}  // namespace hc
