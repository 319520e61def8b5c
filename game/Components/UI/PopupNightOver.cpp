/*
 * Wires the two buttons on top of the base panel's start. Both leave through LeaveFor rather than
 * closing the popup, so the speed reset happens in one place.
 */
#include "game/Components/UI/PopupNightOver.h"

#include "engine/data/Fields.h"
#include "game/Components/HomeManager.h"
#include "game/Core/SoundManager.h"

namespace hc {

void PopupNightOver::Start() {
  BasePanel::Start();
  if (Button* b = homeButton.Get()) b->onClick.Add(this, &PopupNightOver::OnHomeButtonClick);
  if (Button* b = continueButton.Get())
    b->onClick.Add(this, &PopupNightOver::OnContinueButtonClick);
}

void PopupNightOver::OnHomeButtonClick() {
  SoundManager::Instance()->Click();
  LeaveFor(HomeManager::kSceneName);
}

void PopupNightOver::OnContinueButtonClick() {
  SoundManager::Instance()->Click();
  // Goes by build index, while the home button goes by scene name; each uses its own LeaveFor
  // overload.
  LeaveFor(HomeManager::kGameSceneIndex);
}

void PopupNightOver::Describe(Fields<PopupNightOver>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("homeButton", &PopupNightOver::homeButton)
      .Add("continueButton", &PopupNightOver::continueButton)
      .Method("OnHomeButtonClick", &PopupNightOver::OnHomeButtonClick)
      .Method("OnContinueButtonClick", &PopupNightOver::OnContinueButtonClick);
}

}  // namespace hc
