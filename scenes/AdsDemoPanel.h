#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

namespace hc {
class Text;
}

namespace hc::scenes {

// The ad sandbox's panel: buttons for the game's ad operations, a status line, and the
// ads-not-ready notice. With `autoplay` it presses its own buttons every few seconds (and sends
// the app to the background and back), which is how a headless run walks every ad path; at quit
// it reports what it did and the longest time the game stood at time scale 0.
class AdsDemoPanel final : public MonoBehaviour {
 public:
  Ref<Text> status;
  Ref<GameObject> notice;  // shown while the notice animator is in its "Show" state
  Ref<Animator> noticeAnimator;
  bool autoplay = false;
  float autoplayInterval = 2.5f;  // seconds of real time between actions

  int interstitialsDone = 0;
  int rewardsEarned = 0;
  int openPlacementsDone = 0;
  int actions = 0;
  float longestFreeze = 0;

  void ShowInterstitial();
  void ShowRewarded();
  void ShowAppOpen();
  void LoadBanner();
  void ToggleMRec();

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  void NextAction();
  float untilNext_ = 1.f;
  float frozenFor_ = 0;
  bool mrecShown_ = false;
  bool focused_ = true;
};

}  // namespace hc::scenes
