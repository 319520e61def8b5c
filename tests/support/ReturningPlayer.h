#pragma once

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Player/Player.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {

// The saved values of a player who has been here before: the main quest reached and what was
// earned. Main quest 2 is past the opening cut scene and the tutorial letter, so nothing holds the
// cat when the house opens.
struct ReturningPlayer {
  int mainQuest = 2;
  int fish = 0;
  int keys = 0;

  void Save() const {
    Prefs::CURRENT_MAIN_QUEST(mainQuest);
    Prefs::SAVE_FISH(fish);
    Prefs::SAVE_KEY(keys);
  }
};

// The "Game" scene from its file on a 1280 × 720 screen, for whatever the saved values say; its
// cat, or null.
inline Player* EnterHouse() {
  RegisterGameComponents();
  InputDevice::SetScreen(1280, 720, 96);
  LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
  return FindObjectOfType<Player>();
}

}  // namespace hc::test
