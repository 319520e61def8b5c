#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "game/Components/UI/BasePanel.h"

namespace hc {

// The pause popup of the gameplay scene (the game stands at time scale 0 under it): on to the
// settings or the bed shop, which take its place, or back to the home screen.
class PopupPause : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupPause>& f);

  Ref<Button> settingButton, skinButton, chapterButton, homeButton;

  void OnSettingButtonClick();
  void OnSkinButtonClick();
  // The chapter button only clicks.
  void OnChapterButtonClick();
  // Back to the home screen at normal speed.
  void OnHomeButtonClick();

 protected:
  void Start() override;
};

}  // namespace hc
