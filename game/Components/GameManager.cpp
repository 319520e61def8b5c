/*
 * Sets up the gameplay scene for the chosen chapter, then serves cut scenes, the TV and the hint
 * markers on request. Start picks music, lighting and whether Doduze is shown from the flag in
 * SceneDataPass and the saved quest. Markers are pooled: HighlightAll takes them from
 * ListGeneratedPrism and enters them in listPrism, UpdateHighlight moves the entered ones, and
 * RemoveAllHighlight hides them for reuse.
 */
#include "game/Components/GameManager.h"

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/House/Ambience.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"
#include "game/Utils/Prefs.h"

namespace hc {

void GameManager::Start() {
  Time::targetFrameRate = kTargetFrameRate;
  const bool night = SceneDataPass::Instance()->IsPlayZudeRuzevMode;
  SoundManager::Instance()->PlayMusic(night ? SoundNames::MusicNight : SoundNames::MusicHouse);
  // Chapter 2 is the burglars' night: the house goes dark.
  if (night && !Ambience::SwitchTo(TimeOfDay::Night))
    Log::Warning("GameManager: the scene has no lighting for the night");
  if (Prefs::CURRENT_MAIN_QUEST() > 1)
    if (GameObject* d = doduze.Get()) d->SetActive(true);
  if (ManagerAds* ads = ManagerAds::Reach("GameManager")) {
    ads->AutoShowInter(true);
    if (ads->showBanner) ads->LoadBannerAd();
  }
}

void GameManager::OnDestroy() {
  GameSingleton<GameManager>::OnDestroy();
  if (SoundManager* sound = SoundManager::InstanceIfExists()) sound->StopMusic();
}

// Tests her own active switch, not her parents'. Null can also mean that the object has no Doduze
// component.
Doduze* GameManager::ShownDoduze() const {
  GameObject* her = doduze.Get();
  return her && her->activeSelf() ? her->GetComponent<Doduze>() : nullptr;
}

// Outside a cut scene the mask is -1, all bits set, so every layer is drawn again.
void GameManager::SetCamCutScene(bool isCutScene) {
  if (VirtualCamera* cam = camPlayer.Get()) cam->gameObject()->SetActive(!isCutScene);
  if (Camera* main = Camera::main())
    main->cullingMask = isCutScene ? kCutSceneCullingMask : -1;
  else
    Log::Warning("GameManager on '", gameObject()->name,
                 "': there is no main camera to set the culling mask on");
  // Control comes back through SetActivePlayerControl when the cut scene says so.
  if (isCutScene)
    if (Player* cat = player.Get()) cat->CanControl(false);
}

void GameManager::SetActivePlayerControl(bool active) {
  if (Player* cat = player.Get()) cat->CanControl(active);
}

// isTiviActive alone picks play or stop; the video player is not asked. If it was stopped
// elsewhere, the next call here stops it again.
void GameManager::PlayTivi() {
  const bool wasPlaying = isTiviActive;
  isTiviActive = !isTiviActive;
  VideoPlayer* tv = tivi.Get();
  if (!tv) {
    Log::Warning("GameManager on '", gameObject()->name, "': the TV has no video player");
    return;
  }
  if (wasPlaying)
    tv->Stop();
  else
    tv->Play();
}

Prism* GameManager::MakePrism() {
  UIManager* hud = UIManager::InstanceIfExists();
  Transform* root = hud ? hud->transform() : nullptr;
  Transform* parent = root && root->childCount() > 0 ? root->GetChild(0) : root;
  if (!parent) {
    Log::Error("GameManager on '", gameObject()->name, "': there is no HUD to put markers on");
    return nullptr;
  }
  GameObject* made = LoadTemplate(prismTemplate, parent);
  Prism* prism = made ? made->GetComponent<Prism>() : nullptr;
  if (!prism) {
    Log::Error("GameManager on '", gameObject()->name, "': the marker template '", prismTemplate,
               "' has no Prism on its root");
    // The loaded object already hangs under the HUD; without this, each failed try would leave one
    // there.
    if (made) Destroy(made);
    return nullptr;
  }
  made->transform()->SetAsFirstSibling();
  return prism;
}

// match counts the accepted objects and is also the index into the pool, which grows only when a
// pass needs more markers than it holds. Each pass starts at slot 0 again, so call
// RemoveAllHighlight between two, or the same markers are entered in listPrism twice.
void GameManager::HighlightAll(int type) {
  const auto mask = static_cast<uint32_t>(type);
  size_t match = 0;
  for (const Ref<LoadableObject>& ref : listInteractableObjectInGame) {
    // An object passes when its type has no bit outside the mask. With mask 5, type 4 passes (4 &
    // ~5 is 0) and type 6 does not (2 is left over).
    LoadableObject* object = ref.Get();
    // Only what is there to be found: not the cat beds the shop's choice has hidden.
    if (!object || !object->gameObject()->activeInHierarchy() ||
        (static_cast<uint32_t>(object->type) & ~mask) != 0)
      continue;
    Prism* prism = nullptr;
    if (match < ListGeneratedPrism.size()) {
      prism = ListGeneratedPrism[match].Get();
      if (prism) {
        prism->gameObject()->SetActive(true);
      } else {
        // A marker destroyed from outside: a new one takes its place.
        if (!(prism = MakePrism())) return;
        ListGeneratedPrism[match] = prism;
      }
    } else {
      if (!(prism = MakePrism())) return;
      ListGeneratedPrism.emplace_back(prism);
    }
    ++match;
    prism->followTransform = object->transform();
    listPrism.emplace_back(prism);
  }
}

// The markers stay in ListGeneratedPrism, so the next HighlightAll can switch them on again
// without loading the template.
void GameManager::RemoveAllHighlight() {
  for (const Ref<Prism>& ref : listPrism)
    if (Prism* prism = ref.Get()) prism->gameObject()->SetActive(false);
  listPrism.clear();
}

void GameManager::UpdateHighlight() {
  for (const Ref<Prism>& ref : listPrism)
    if (Prism* prism = ref.Get()) prism->Follow();
}

// Scene files set the fields by these names, so changing a key string also means changing the
// scenes.
void GameManager::Describe(Fields<GameManager>& f) {
  f.Add("camPlayer", &GameManager::camPlayer)
      .Add("listInteractableObjectInGame", &GameManager::listInteractableObjectInGame)
      .Add("player", &GameManager::player)
      .Add("doduze", &GameManager::doduze)
      .Add("prismTemplate", &GameManager::prismTemplate)
      .Add("remote", &GameManager::remote)
      .Add("tivi", &GameManager::tivi)
      .Add("isTiviActive", &GameManager::isTiviActive)
      .Internal("listPrism", &GameManager::listPrism)
      .Internal("ListGeneratedPrism", &GameManager::ListGeneratedPrism)
      .Method("SetCamCutScene", &GameManager::SetCamCutScene)
      .Method("SetActivePlayerControl", &GameManager::SetActivePlayerControl)
      .Method("PlayTivi", &GameManager::PlayTivi)
      .Method("HighlightAll", &GameManager::HighlightAll)
      .Method("RemoveAllHighlight", &GameManager::RemoveAllHighlight);
}

}  // namespace hc
