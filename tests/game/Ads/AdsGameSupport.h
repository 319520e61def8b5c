#pragma once

#include <functional>
#include <string>

#include "../../engine/services/AdTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ads/ManagerAds.h"
#include "game/NewAds/Native/NativeInterstitial.h"

namespace hc::test {

// A scene with ManagerAds as the game sets it up: the full-screen native ad, the cover, and the
// two ads-not-ready notices (stand-ins for the HUD's and the home screen's, on the real notice
// controller).
class ManagerAdsTest : public AdsTest {
 protected:
  ManagerAdsTest() { Reset(); }
  ~ManagerAdsTest() override { Reset(); }

  // `more` runs in the scene's builder.
  void Boot(std::string scene = "Game", bool withNative = true,
            std::function<void(GameObject&, ManagerAds&)> more = {}) {
    SceneManager::RegisterScene(scene, 1, [this, withNative, more](Scene&) {
      GameObject* g = GameObject::Create("ManagerAds");
      ads = g->AddComponent<ManagerAds>();
      if (withNative) {
        native = GameObject::Create("NativeInterstitial", g->transform())
                     ->AddComponent<NativeInterstitial>();
        ads->nativeInter = native;
      }
      cover = GameObject::Create("CanvasChe", g->transform());
      cover->SetActive(false);
      ads->canvasChe = cover;
      auto controller =
          AnimatorController::Load((AssetDirectory::Get() / "anim" / "ads_notice.json").string());
      hud = NoticeRig("HUD adsNotReady")->AddComponent<Animator>(controller);
      home = NoticeRig("Home adsNotReady")->AddComponent<Animator>(controller);
      ads->hudAdsNotReady = hud;
      ads->homeAdsNotReady = home;
      if (more) more(*g, *ads);
    });
    SceneManager::LoadScene(scene);
    ads->OnSpecialOffer.Add([this](int kind) { offers.push_back(kind); });
    Advance(2.0);  // the SDKs start and the first ads load
  }
  // The notice's objects as its clips name them: a root rectangle, its Panel and the Panel's Text.
  static GameObject* NoticeRig(const char* name) {
    RectTransform* root = RectTransform::Create(name);
    RectTransform* panel = RectTransform::Create("Panel", root);
    panel->gameObject()->AddComponent<Image>();
    RectTransform::Create("Text", panel)->gameObject()->AddComponent<Text>();
    return root->gameObject();
  }
  // Closes every full-screen ad as it comes, watched to the end, including one that follows after
  // a load (the second of two native ads).
  void WatchAll() {
    for (int round = 0; round < 4; ++round) {
      for (int i = 0; i < 6 && Screen(); ++i) WatchToTheEnd();
      Advance(1.0);
    }
  }

  ManagerAds* ads = nullptr;
  NativeInterstitial* native = nullptr;
  GameObject* cover = nullptr;
  Animator* hud = nullptr;
  Animator* home = nullptr;
  std::vector<int> offers;

 private:
  static void Reset() {
    ManagerAds::ins = nullptr;
    ManagerAds::showAppOpenAdsFirst = false;
    Time::timeScale = 1.f;
  }
};

}  // namespace hc::test
