#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace hc {

class Button;
class GameObject;
class RectTransform;
class Text;

// What the desktop shows where a phone would show an ad: panels drawn by our own UI over the game,
// each marked as a stand-in. They live on their own canvas above every game canvas, in
// density-independent units (one unit is dpi / 160 pixels), and survive scene loads.

// A full-screen ad: "Advertisement", a countdown, then a close button. A rewarded ad pays only
// when the countdown has run out before it is closed; its skip button closes it unpaid.
class AdFullScreen final : public MonoBehaviour {
 public:
  enum class Kind { Interstitial, Rewarded, AppOpen, Native };
  // `onClosed(watchedToEnd)` runs once, when the player closes it.
  static AdFullScreen* Show(Kind kind, std::string network, float seconds,
                            std::function<void(bool)> onClosed);

  Kind kind = Kind::Interstitial;
  float secondsLeft = 0.f;  // real time: the game may be paused under the ad
  bool autoClose = false;

  bool closeable() const { return secondsLeft <= 0.f; }
  // The close button (also the test's way in); does nothing before the countdown has run out.
  bool Close();
  // The rewarded ad's skip button: closes without the reward.
  void Skip();

  void Update() override;

 private:
  void Finish(bool watched);
  void ShowCountdown();
  std::function<void(bool)> onClosed_;
  Ref<Text> countdown_;
  Ref<GameObject> closeButton_;
  bool finished_ = false;
};

// A banner or a medium rectangle: a marked box at a place on the screen, shown and hidden.
class AdBox final : public Behaviour {
 public:
  // A strip across the bottom, `heightPx` pixels high, full width.
  static AdBox* BottomStrip(std::string label, int heightPx);
  // A box of `width` × `height` units with its top-left corner `x`, `y` units from the screen's.
  static AdBox* At(std::string label, float x, float y, float width, float height);

  void Show(bool visible);
  bool visible() const;
  void SetBackground(Color color);
  // Removes the box from the screen for good.
  void Remove();
};

// The canvas the placeholders sit on (made on first use).
RectTransform* AdPlaceholderCanvas();

}  // namespace hc
