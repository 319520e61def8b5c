#pragma once

#include <string>
#include <vector>

#include "engine/data/FieldsFwd.h"
#include "engine/render/VideoPlayer.h"
#include "engine/render/VirtualCamera.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/Player.h"
#include "game/Components/UI/Prism.h"
#include "game/Core/GameSingleton.h"

namespace hc {

class Doduze;

// The gameplay scene's manager: its music, the cat and Doduze for everyone else, the camera
// switch for cut scenes, the living-room TV and the hint markers.
class GameManager : public GameSingleton<GameManager> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<GameManager>& f);

  static constexpr int kTargetFrameRate = 60;
  // Layers 0, 1, 2, 6, 10 and 11: what the cut-scene cameras draw.
  static constexpr int kCutSceneCullingMask = 3143;

  Ref<VirtualCamera> camPlayer;
  std::vector<Ref<LoadableObject>> listInteractableObjectInGame;
  Ref<Player> player;
  Ref<GameObject> doduze;  // starts hidden
  // The marker template, a file under assets/prefabs; markers go under the HUD's first child,
  // beneath the other HUD elements.
  std::string prismTemplate = "ui/prism";
  std::vector<Ref<Prism>> listPrism;
  std::vector<Ref<Prism>> ListGeneratedPrism;
  Ref<Transform> remote;
  Ref<VideoPlayer> tivi;
  bool isTiviActive = false;

  // Doduze while her scene object is shown, else null.
  Doduze* ShownDoduze() const;

  void SetCamCutScene(bool isCutScene);
  void SetActivePlayerControl(bool active);
  void PlayTivi();
  // A marker over every object of the list within the mask that is active in the scene.
  void HighlightAll(int type);
  void RemoveAllHighlight();
  void UpdateHighlight();

  void Start() override;
  void Update() override { UpdateHighlight(); }
  void OnDestroy() override;

 private:
  Prism* MakePrism();
};

}  // namespace hc
