#pragma once

// Small "Game" and "Home" scenes around the real popup templates: the HUD with its popups and a
// cat whose look camera takes the sensitivity; the home canvas with the settings popup.

#include "EngineFixture.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/Ui.h"
#include "game/Components/GameManager.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"

namespace hc::test {

class PopupSceneTest : public EngineTest {
 protected:
  PopupSceneTest() {
    RegisterGameComponents();
    DeviceLanguage::SetOverride(SystemLanguage::English);
    LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
    Time::timeScale = 1.f;
    SceneManager::RegisterScene("Game", 1, [](Scene&) {
      Managers();
      GameObject::Create("GameData")->AddComponent<GameData>()->_listXPRequired = {40, 60, 80};
      GameObject* cat = GameObject::Create("Cat");
      cat->AddComponent<MouseLookCam>();
      Player* player = cat->AddComponent<Player>();
      GameObject::Create("GameManager")->AddComponent<GameManager>()->player = player;
      LoadTemplate("ui/hud");
    });
    SceneManager::RegisterScene("Home", 0, [this](Scene&) {
      journal.push_back("home at time scale " + std::to_string(Time::timeScale));
      Managers();
      RectTransform* canvas = RectTransform::Create("HomeCanvas");
      canvas->gameObject()->AddComponent<Canvas>();
      LoadTemplate("ui/popup_setting", canvas->transform());
    });
  }
  ~PopupSceneTest() override { DeviceLanguage::SetOverride(std::optional<SystemLanguage>{}); }

  // What both scenes hold: the sound manager with its sources and the language manager, which
  // restores the saved language as the scene starts.
  static void Managers() {
    LoadTemplate("managers/sound_manager");
    GameObject::Create("Localize Manager")->AddComponent<LocalizeManager>();
  }
  // Loads a scene and runs its first frames (the saved language is restored by then).
  void Load(const char* scene) {
    SceneManager::LoadScene(scene);
    Step(3);
  }
  static GameObject* At(const std::string& path) { return GameObject::Find(path); }
  static UIManager* ui() { return UIManager::InstanceIfExists(); }
  static bool Shown(const Ref<BasePanel>& popup) {
    return popup && popup->gameObject()->activeSelf();
  }
  static bool Press(const Ref<Button>& button) { return button && button->Press(); }
};

}  // namespace hc::test
