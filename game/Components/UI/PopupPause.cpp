/*
 * Wires the pause buttons on top of the base panel's start and gives each a click sound. Settings
 * and shop are opened through UIManager, while home leaves the scene through LeaveFor, which also
 * restores the game's speed.
 */
#include "game/Components/UI/PopupPause.h"

#include "engine/data/Fields.h"
#include "game/Components/HomeManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"

namespace hc {

void PopupPause::Start() {
  BasePanel::Start();
  if (Button* b = settingButton.Get()) b->onClick.Add(this, &PopupPause::OnSettingButtonClick);
  if (Button* b = skinButton.Get()) b->onClick.Add(this, &PopupPause::OnSkinButtonClick);
  if (Button* b = chapterButton.Get()) b->onClick.Add(this, &PopupPause::OnChapterButtonClick);
  if (Button* b = homeButton.Get()) b->onClick.Add(this, &PopupPause::OnHomeButtonClick);
}

void PopupPause::OnSettingButtonClick() {
  SoundManager::Instance()->Click();
  // This popup does not close itself here; giving way to the one being opened is left to
  // UIManager.
  UIManager::Instance()->ToggleUI(UIType::Setting, true);
}

void PopupPause::OnSkinButtonClick() {
  SoundManager::Instance()->Click();
  UIManager::Instance()->ToggleUI(UIType::Shop, true);
}

void PopupPause::OnChapterButtonClick() { SoundManager::Instance()->Click(); }

void PopupPause::OnHomeButtonClick() {
  SoundManager::Instance()->Click();
  LeaveFor(HomeManager::kSceneName);
}

// Inherit adds the base panel's fields to these, so the close button and the opening animation can
// be set for this popup as well.
void PopupPause::Describe(Fields<PopupPause>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("settingButton", &PopupPause::settingButton)
      .Add("skinButton", &PopupPause::skinButton)
      .Add("chapterButton", &PopupPause::chapterButton)
      .Add("homeButton", &PopupPause::homeButton)
      .Method("OnSettingButtonClick", &PopupPause::OnSettingButtonClick)
      .Method("OnSkinButtonClick", &PopupPause::OnSkinButtonClick)
      .Method("OnChapterButtonClick", &PopupPause::OnChapterButtonClick)
      .Method("OnHomeButtonClick", &PopupPause::OnHomeButtonClick);
}

}  // namespace hc
