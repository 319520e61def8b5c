#include "engine/services/AdPlaceholder.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace hc {
namespace {

constexpr int kAboveEverything = 10000;
constexpr const char* kCanvasName = "Ad Placeholders (desktop stand-in)";

// With a zero size delta the label fills exactly the part of the parent between `min` and `max`,
// given as fractions. It takes no touches, so a press on a button's text reaches the button.
Text* Label(RectTransform* parent, std::string text, int size, TextAnchor anchor, Vector2 min,
            Vector2 max) {
  RectTransform* rt = RectTransform::Create("Label", parent);
  rt->SetAnchors(min, max);
  rt->SetSizeDelta({0, 0});
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->SetFontSize(size);
  t->alignment = anchor;
  t->raycastTarget = false;
  t->SetText(std::move(text));
  return t;
}

Image* Fill(RectTransform* rt, Color color, bool blocksTouches, bool rounded = true) {
  Image* image = rt->gameObject()->AddComponent<Image>();
  if (rounded) image->sprite = "rounded_rect";
  image->color = color;
  image->raycastTarget = blocksTouches;
  return image;
}

const char* KindName(AdFullScreen::Kind kind) {
  switch (kind) {
    case AdFullScreen::Kind::Interstitial:
      return "interstitial";
    case AdFullScreen::Kind::Rewarded:
      return "rewarded";
    case AdFullScreen::Kind::AppOpen:
      return "app open";
    case AdFullScreen::Kind::Native:
      return "native";
  }
  return "";
}

// `anchor` is also the pivot, so a corner of the button is placed from the same corner of the
// parent: {1, 1} with {-24, -24} sits 24 units in from the top right.
Button* MakeButton(RectTransform* parent, const char* name, std::string text, Vector2 anchor,
                   Vector2 offset, Color color) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetAnchoredPosition(offset);
  rt->SetSizeDelta({260, 72});
  Fill(rt, color, true);
  Button* b = rt->gameObject()->AddComponent<Button>();
  Text* t = Label(rt, std::move(text), 30, TextAnchor::MiddleCenter, {0, 0}, {1, 1});
  t->SetFontStyle(FontStyle::Bold);
  t->color = {0.1f, 0.1f, 0.1f, 1};
  return b;
}

}  // namespace

// The canvas is found by its name, so no other object may use kCanvasName. It is created on first
// use and kept across scene loads. At 320 dpi the scale is 2; the lower bound of 1 keeps it above
// zero if the dpi reads 0.
RectTransform* AdPlaceholderCanvas() {
  if (GameObject* found = GameObject::Find(kCanvasName)) return RectTransform::Of(*found);
  RectTransform* rt = RectTransform::Create(kCanvasName);
  Canvas* canvas = rt->gameObject()->AddComponent<Canvas>();
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = std::max(Screen::dpi, 1.f) / 160.f;
  canvas->sortingOrder = kAboveEverything;
  DontDestroyOnLoad(rt->gameObject());
  return rt;
}

AdFullScreen* AdFullScreen::Show(Kind kind, std::string network, float seconds,
                                 std::function<void(bool)> onClosed) {
  RectTransform* panel = RectTransform::Create("Full-screen ad", AdPlaceholderCanvas());
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetSizeDelta({0, 0});
  // The whole screen takes the touches, as a real full-screen ad does, and hides what is under it.
  Fill(panel, {0.06f, 0.07f, 0.10f, 1.f}, true, false);
  Label(panel, "Advertisement", 64, TextAnchor::MiddleCenter, {0, 0.55f}, {1, 0.75f})
      ->SetFontStyle(FontStyle::Bold);
  Label(panel,
        std::string(KindName(kind)) + " ad from " + network +
            "\nDesktop stand-in: no real ad is shown and nothing leaves this machine",
        28, TextAnchor::MiddleCenter, {0.05f, 0.42f}, {0.95f, 0.56f});
  RectTransform* badge = RectTransform::Create("Stand-in badge", panel);
  badge->SetAnchors({0.5f, 1}, {0.5f, 1});
  badge->SetPivot({0.5f, 1});
  badge->SetAnchoredPosition({0, -20});
  badge->SetSizeDelta({360, 56});
  Fill(badge, {0.98f, 0.80f, 0.20f, 1}, false);
  Label(badge, "DESKTOP STAND-IN AD", 28, TextAnchor::MiddleCenter, {0, 0}, {1, 1})->color = {
      0.1f, 0.08f, 0.02f, 1};
  auto* ad = panel->gameObject()->AddComponent<AdFullScreen>();
  ad->kind = kind;
  ad->secondsLeft = seconds;
  ad->onClosed_ = std::move(onClosed);
  ad->countdown_ = Label(panel, "", 40, TextAnchor::MiddleCenter, {0, 0.28f}, {1, 0.40f});
  Button* close =
      MakeButton(panel, "Close", "Close \xC3\x97", {1, 1}, {-24, -24}, {0.95f, 0.95f, 0.95f, 1});
  // The handler holds a Ref, so a click that arrives after the ad is gone does nothing. Close also
  // refuses until the countdown allows it.
  close->onClick.Add([self = Ref<AdFullScreen>(ad)] {
    if (AdFullScreen* a = self.Get()) a->Close();
  });
  ad->closeButton_ = close->gameObject();
  // Only a rewarded ad can be left before its countdown ends, at the price of the reward.
  if (kind == Kind::Rewarded) {
    Button* skip =
        MakeButton(panel, "Skip", "Skip (no reward)", {0, 1}, {24, -24}, {0.7f, 0.7f, 0.7f, 1});
    skip->onClick.Add([self = Ref<AdFullScreen>(ad)] {
      if (AdFullScreen* a = self.Get()) a->Skip();
    });
  }
  // Comes last because it needs countdown_ and closeButton_; it sets the button's first
  // visibility.
  ad->ShowCountdown();
  return ad;
}

void AdFullScreen::ShowCountdown() {
  if (GameObject* b = closeButton_.Get()) b->SetActive(closeable());
  Text* t = countdown_.Get();
  if (!t) return;
  // Rounded up, so 2.3 s left reads as 3 and the last part of a second as 1, not 0.
  const int left = static_cast<int>(std::ceil(std::max(secondsLeft, 0.f)));
  if (closeable())
    t->SetText(kind == Kind::Rewarded ? "Reward earned: close to collect" : "You may close the ad");
  else
    t->SetText((kind == Kind::Rewarded ? "Reward in " : "Close in ") + std::to_string(left) + " s");
}

void AdFullScreen::Update() {
  if (finished_) return;
  // Read before the time is taken off, so the frame that makes the ad closeable redraws the text
  // once more; later frames leave it alone. Unscaled time keeps the count going while game time is
  // slowed or stopped.
  const bool wasCloseable = closeable();
  secondsLeft -= Time::unscaledDeltaTime;
  if (closeable() != wasCloseable || !closeable()) ShowCountdown();
  if (autoClose && closeable()) Close();
}

bool AdFullScreen::Close() {
  if (finished_ || !closeable()) return false;
  Finish(true);
  return true;
}

void AdFullScreen::Skip() {
  if (!finished_) Finish(false);
}

// finished_ is set first, so a later Close, Skip or Update cannot report a second time. The
// callback is moved to a local and called last, when the ad has already let go of it and asked for
// its own removal.
void AdFullScreen::Finish(bool watched) {
  finished_ = true;
  auto callback = std::move(onClosed_);
  onClosed_ = nullptr;
  Destroy(gameObject());
  if (callback) callback(watched);
}

// `heightPx` is in real pixels and is divided by the scale the canvas uses, so the two formulas
// must agree: 100 pixels at 320 dpi become 50 units. The width follows the screen through the
// anchors.
AdBox* AdBox::BottomStrip(std::string label, int heightPx) {
  RectTransform* canvas = AdPlaceholderCanvas();
  const float scale = std::max(Screen::dpi, 1.f) / 160.f;
  RectTransform* rt = RectTransform::Create(label, canvas);
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({0, heightPx / scale});
  Fill(rt, {0.93f, 0.90f, 0.70f, 0.96f}, true);
  Label(rt, label + " \xE2\x80\x94 desktop stand-in", 24, TextAnchor::MiddleCenter, {0, 0}, {1, 1})
      ->color = {0.2f, 0.2f, 0.2f, 1};
  return rt->gameObject()->AddComponent<AdBox>();
}

// `y` counts down from the top of the screen while the layout's axis points up, hence the minus:
// (10, 20) is placed at (10, -20).
AdBox* AdBox::At(std::string label, float x, float y, float width, float height) {
  RectTransform* rt = RectTransform::Create(label, AdPlaceholderCanvas());
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({x, -y});
  rt->SetSizeDelta({width, height});
  Fill(rt, {0.80f, 0.88f, 0.95f, 0.96f}, true);
  Label(rt,
        label + "\n" + std::to_string(static_cast<int>(width)) + " \xC3\x97 " +
            std::to_string(static_cast<int>(height)) + " dp\ndesktop stand-in",
        24, TextAnchor::MiddleCenter, {0, 0}, {1, 1})
      ->color = {0.2f, 0.2f, 0.2f, 1};
  return rt->gameObject()->AddComponent<AdBox>();
}

void AdBox::Show(bool visible) { gameObject()->SetActive(visible); }

bool AdBox::visible() const { return gameObject()->activeSelf(); }

// Recolours the Image that Fill put on the box when it was built.
void AdBox::SetBackground(Color color) {
  if (Image* image = gameObject()->GetComponent<Image>()) image->color = color;
}

void AdBox::Remove() { Destroy(gameObject()); }

}  // namespace hc
