#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "game/Components/UI/BasePanel.h"

namespace hc {

// The offer of the Zude Ruzev night inside the main house (the game stands at time scale 0 under
// it). Entering costs a rewarded ad: once it pays out the night begins here and the popup closes;
// with no ad, or one closed before its reward, the offer stays open.
class PopupNewMode : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupNewMode>& f);

  Ref<Button> enterButton;

  void OnEnterButtonClick();

 protected:
  void Start() override;
};

}  // namespace hc
