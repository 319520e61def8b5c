/*
 * Offers the mode behind a rewarded ad: the click asks the ad manager for one, and its callback
 * starts the mode and closes the popup.
 */
#include "game/Components/UI/PopupNewMode.h"

#include "engine/data/Fields.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"

namespace hc {

void PopupNewMode::Start() {
  BasePanel::Start();
  if (Button* b = enterButton.Get()) b->onClick.Add(this, &PopupNewMode::OnEnterButtonClick);
}

void PopupNewMode::OnEnterButtonClick() {
  SoundManager::Instance()->Click();
  ManagerAds* ads = ManagerAds::Reach("PopupNewMode");
  if (!ads) return;
  Ref<PopupNewMode> self(this);
  // The ad layer calls back only when the ad pays out.
  ads->ShowRewarded([self](bool) {
    // The popup can be gone by the time the ad ends, so the callback holds a Ref and then does
    // nothing.
    if (!self) return;
    QuestManager::Instance()->PlayZudeRuzevMode();
    UIManager::Instance()->ToggleUI(UIType::NewMode, false);
  });
}

void PopupNewMode::Describe(Fields<PopupNewMode>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("enterButton", &PopupNewMode::enterButton)
      .Method("OnEnterButtonClick", &PopupNewMode::OnEnterButtonClick);
}

}  // namespace hc
