/*
 * Drives the ad operations of ManagerAds by button or by itself, and counts what their callbacks
 * report. Each operation looks the manager up again and does nothing without one. Callbacks hold a
 * Ref to the panel instead of a bare pointer, since an ad may finish after the panel is gone.
 * Update measures freezes, runs autoplay and refreshes the notice and status line, all on unscaled
 * time so that it goes on while the game is paused.
 */
#include "scenes/AdsDemoPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Text.h"
#include "game/Ads/ManagerAds.h"

namespace hc::scenes {

void AdsDemoPanel::Start() {
  // The sandbox is not the scene "Game", so ManagerAds looks for the home screen's notice.
  if (ManagerAds* ads = ManagerAds::ins.Get()) ads->homeAdsNotReady = noticeAnimator;
}

void AdsDemoPanel::ShowInterstitial() {
  if (ManagerAds* ads = ManagerAds::ins.Get())
    ads->ShowInterstitial([self = Ref<AdsDemoPanel>(this)] {
      if (AdsDemoPanel* p = self.Get()) ++p->interstitialsDone;
    });
}

void AdsDemoPanel::ShowRewarded() {
  if (ManagerAds* ads = ManagerAds::ins.Get())
    ads->ShowRewarded([self = Ref<AdsDemoPanel>(this)](bool earned) {
      // The callback also arrives with earned false, which must not count as a reward.
      if (AdsDemoPanel* p = self.Get(); p && earned) ++p->rewardsEarned;
    });
}

void AdsDemoPanel::ShowAppOpen() {
  ManagerAds* ads = ManagerAds::ins.Get();
  if (!ads) return;
  // Registered before the call below, so the callback is already in the list when the ad is shown.
  ads->onShowOpenAds.push_back([self = Ref<AdsDemoPanel>(this)] {
    if (AdsDemoPanel* p = self.Get()) ++p->openPlacementsDone;
  });
  ads->ShowAppOpenAd();
}

void AdsDemoPanel::LoadBanner() {
  // The manager's own showBanner switch is respected, so the button does nothing while banners are
  // off.
  if (ManagerAds* ads = ManagerAds::ins.Get(); ads && ads->showBanner) ads->LoadBannerAd();
}

void AdsDemoPanel::ToggleMRec() {
  ManagerAds* ads = ManagerAds::ins.Get();
  if (!ads) return;
  // Becomes true only from hidden and with an ad loaded. Pressed while nothing is loaded, it stays
  // false and takes the hide branch, so the next press tries again.
  mrecShown_ = !mrecShown_ && ads->BannerMRECLoaded;
  if (mrecShown_)
    ads->ShowMRecAds();
  else
    ads->HideMRecAds();
}

void AdsDemoPanel::NextAction() {
  // Counted before the switch, so the first action is 1, a rewarded ad, and the interstitial comes
  // at action 8.
  ++actions;
  ManagerAds* ads = ManagerAds::ins.Get();
  switch (actions % 8) {
    case 0:
      ShowInterstitial();
      break;
    case 1:
      ShowRewarded();
      break;
    case 2:
      ShowAppOpen();
      break;
    case 3:
      LoadBanner();
      break;
    case 4:
      ToggleMRec();
      break;
    case 5:
      // The app goes to the background and comes back on the next action.
      focused_ = !focused_;
      // Focus is given up at action 5 and taken back at action 13, since this case comes round
      // once in eight.
      Engine::Get().SetFocus(focused_);
      break;
    case 6:
      // The argument alternates between rounds: true at action 6, false at 14, true at 22.
      if (ads) ads->AutoShowInter(actions % 16 == 6);
      break;
    case 7:
      if (ads)
        ads->Show2Native([self = Ref<AdsDemoPanel>(this)] {
          if (AdsDemoPanel* p = self.Get()) ++p->openPlacementsDone;
        });
      break;
  }
}

void AdsDemoPanel::Update() {
  if (Time::timeScale == 0.f) {
    // Scaled time does not advance at time scale 0, so the length of a freeze has to be summed
    // from unscaled time.
    frozenFor_ += Time::unscaledDeltaTime;
    longestFreeze = std::max(longestFreeze, frozenFor_);
  } else {
    frozenFor_ = 0;
  }
  if (autoplay) {
    untilNext_ -= Time::unscaledDeltaTime;
    if (untilNext_ <= 0) {
      // Reset to the full interval rather than added to it, so one long frame causes one action,
      // not a burst.
      untilNext_ = autoplayInterval;
      NextAction();
    }
  }
  if (GameObject* n = notice.Get(); n && noticeAnimator)
    n->SetActive(noticeAnimator.Get()->currentStateName() == "Show");
  ManagerAds* ads = ManagerAds::ins.Get();
  Text* line = status.Get();
  if (!ads || !line) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "Ad timer %d s | interstitial %s | rewarded %s | rewards %d | mode %d",
                static_cast<int>(ads->remainingTime), ads->IsInterstitialReady() ? "ready" : "-",
                ads->IsRewardedAdReady() ? "ready" : "-", rewardsEarned, ads->showOpenAds);
  // The timer is cut to whole seconds above, so the text often stays equal between frames and the
  // label is left alone.
  if (line->text() != text) line->SetText(text);
}

void AdsDemoPanel::OnApplicationQuit() {
  Log::Info("Ads soak: ", actions, " actions, ", interstitialsDone, " interstitials done, ",
            rewardsEarned, " rewards, ", openPlacementsDone, " placements done; longest freeze ",
            longestFreeze, " s; time scale at the end ", Time::timeScale);
}

}  // namespace hc::scenes
