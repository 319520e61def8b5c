#pragma once

#include "engine/data/FieldsFwd.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// What the home screen hands to the gameplay scene. Survives scene loads.
class SceneDataPass : public GameSingleton<SceneDataPass> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<SceneDataPass>& f);

  // The gameplay scene starts the Zude Ruzev night (chapter 2) instead of the house (chapter 1).
  bool IsPlayZudeRuzevMode = false;

 protected:
  void Awake() override {
    dontDestroyOnLoad = true;
    GameSingleton<SceneDataPass>::Awake();
  }
};

}  // namespace hc
