/*
 * Builds a playable scene for trying out ads on top of the ordinary sandbox. BuildAdsSandbox first
 * lets BuildSandbox create the world, then hangs the button panel under its root and creates the
 * ad manager with its helpers on a separate object. The two halves are not wired together here:
 * the panel finds the manager through ManagerAds::ins when it needs it. RegisterAdsSandboxScene
 * only records the builder, which runs when the scene is loaded.
 */
#include "scenes/AdsSandboxScene.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/services/AdFill.h"
#include "engine/ui/Ui.h"
#include "game/Ads/AttributionManager.h"
#include "game/Ads/ManagerAds.h"
#include "game/Ads/RemoteConfigManager.h"
#include "game/NewAds/Native/BannerMrec.h"
#include "game/NewAds/Native/NativeBanner.h"
#include "game/NewAds/Native/NativeCollap.h"
#include "game/NewAds/Native/NativeInterstitial.h"
#include "scenes/AdsDemoPanel.h"
#include "scenes/SandboxScene.h"

namespace hc::scenes {
namespace {

// The cover ManagerAds raises under a full-screen ad: it takes every touch meant for the game.
GameObject* BuildCover(Transform* parent) {
  RectTransform* rt = RectTransform::Create("CanvasChe");
  rt->transform()->SetParent(parent, false);
  Canvas* canvas = rt->gameObject()->AddComponent<Canvas>();
  // Far above the panel's order of 10, so the cover lies over the buttons and takes their touches.
  canvas->sortingOrder = 900;
  Image* shade = rt->gameObject()->AddComponent<Image>();
  shade->color = {0, 0, 0, 0.35f};
  // Starts hidden; ManagerAds gets it as canvasChe and decides when to raise it.
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// y is the offset from the top of the column and grows downwards as a negative number. The button
// is returned so the caller can attach its click handler.
Button* AddButton(RectTransform* column, const char* name, std::string text, float y) {
  RectTransform* rt = Pinned(name, column, {1, 1}, {0, y}, {300, 64});
  Image* image = rt->gameObject()->AddComponent<Image>();
  image->sprite = "rounded_rect";
  image->color = {0.30f, 0.62f, 0.90f, 0.95f};
  Button* button = rt->gameObject()->AddComponent<Button>();
  Text* label = Label(rt, 30, TextAnchor::MiddleCenter);
  label->SetFontStyle(FontStyle::Bold);
  label->color = {0.05f, 0.08f, 0.12f, 1};
  label->SetText(std::move(text));
  return button;
}

void BuildPanel(Transform* root) {
  RectTransform* canvasRect = RectTransform::Create("Ads demo", root);
  Canvas* canvas = canvasRect->gameObject()->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  // Halfway between matching the width and the height of the 1920 by 1080 reference, so neither
  // side alone sets the scale.
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = 10;
  auto* panel = canvasRect->gameObject()->AddComponent<AdsDemoPanel>();

  RectTransform* column = Pinned("Buttons", canvasRect, {1, 1}, {-24, -130}, {300, 420});
  // Each label is paired with a member function of the panel, so a new button needs only one more
  // row here, and the column has to be tall enough for it.
  const std::pair<const char*, void (AdsDemoPanel::*)()> buttons[] = {
      {"Interstitial", &AdsDemoPanel::ShowInterstitial},
      {"Rewarded", &AdsDemoPanel::ShowRewarded},
      {"App open", &AdsDemoPanel::ShowAppOpen},
      {"Banner", &AdsDemoPanel::LoadBanner},
      {"MREC", &AdsDemoPanel::ToggleMRec},
  };
  float y = 0;
  for (const auto& [name, method] : buttons) {
    AddButton(column, name, name, y)->onClick.Add(panel, method);
    // Buttons are 64 high, so a step of 80 leaves a gap of 16. The fifth starts at -320 and ends
    // at -384, within the column's 420.
    y -= 80;
  }

  RectTransform* statusRect = Pinned("Status", canvasRect, {0.5f, 1}, {0, -120}, {1100, 48});
  Image* band = statusRect->gameObject()->AddComponent<Image>();
  band->sprite = "rounded_rect";
  band->color = {0.08f, 0.09f, 0.12f, 0.6f};
  // The band is decoration; as a raycast target it would swallow touches meant for what lies
  // behind it.
  band->raycastTarget = false;
  panel->status = Label(statusRect, 26, TextAnchor::MiddleCenter);

  // The ads-not-ready notice, driven by its animator's trigger "ads".
  RectTransform* noticeRect = Pinned("adsNotReady", canvasRect, {0.5f, 0.5f}, {0, 0}, {640, 90});
  // The animator sits on the outer rectangle and the visible message on a child. The panel
  // switches the child on and off, so the object carrying the animator stays active and its state
  // can still be read.
  auto* animator = noticeRect->gameObject()->AddComponent<Animator>(
      AnimatorController::Load((AssetDirectory::Get() / "anim" / "ads_notice.json").string()));
  // The notice must keep animating while an ad holds the time scale at 0.
  animator->updateMode = Animator::UpdateMode::UnscaledTime;
  RectTransform* message = Pinned("Message", noticeRect, {0.5f, 0.5f}, {0, 0}, {640, 90});
  Image* back = message->gameObject()->AddComponent<Image>();
  back->sprite = "rounded_rect";
  back->color = {0.85f, 0.25f, 0.2f, 0.92f};
  back->raycastTarget = false;
  Text* text = Label(message, 34, TextAnchor::MiddleCenter);
  text->SetText("Ad not ready yet, try again soon");
  text->color = {1, 1, 1, 1};
  // Hidden until AdsDemoPanel::Update finds the animator in its "Show" state.
  message->gameObject()->SetActive(false);
  panel->notice = message->gameObject();
  panel->noticeAnimator = animator;
  // A headless run has no player: the panel plays itself.
  panel->autoplay = AdFill::settings().autoClose;
}

// All ad components live under one holder object. The native ad helpers get child objects of their
// own, and three of them are handed to the manager; BannerMrec is only created, without being
// assigned to a field here.
void BuildAds() {
  GameObject* holder = GameObject::Create("ManagerAds");
  auto* ads = holder->AddComponent<ManagerAds>();
  holder->AddComponent<RemoteConfigManager>();
  holder->AddComponent<AttributionManager>();
  Transform* t = holder->transform();
  ads->nativeInter =
      GameObject::Create("NativeInterstitial", t)->AddComponent<NativeInterstitial>();
  ads->nativeBanner = GameObject::Create("NativeBanner", t)->AddComponent<NativeBanner>();
  ads->nativeCollap = GameObject::Create("NativeCollap", t)->AddComponent<NativeCollap>();
  GameObject::Create("BannerMrec", t)->AddComponent<BannerMrec>();
  ads->canvasChe = BuildCover(t);
}

}  // namespace

void BuildAdsSandbox(Scene& scene) {
  BuildSandbox(scene);
  // Looked up by name, so this must follow BuildSandbox and match the name it gives its root. If
  // none is found, the panel is built without a parent.
  GameObject* root = GameObject::Find("Sandbox");
  BuildPanel(root ? root->transform() : nullptr);
  BuildAds();
}

void RegisterAdsSandboxScene() {
  SceneManager::RegisterScene(kAdsSandboxSceneName, kAdsSandboxBuildIndex, &BuildAdsSandbox);
}

}  // namespace hc::scenes
