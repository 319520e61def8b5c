#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/FlyMoney.h"
#include "game/Components/UI/Reward.h"
#include "game/Components/UI/UIType.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// The gameplay scene's HUD and the switchboard of its popups: the fish, key and level counters,
// the XP bar with the level-up, the objective banner, the action buttons, and ToggleUI, the one
// place that pauses and resumes the game for a popup.
class UIManager : public GameSingleton<UIManager> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<UIManager>& f);

  // Counters.
  Ref<Text> fishText, keyText, levelText;
  // The XP bar: the fill's width goes from minSizeFill at 0 XP to maxSizeFill at a full level.
  Ref<RectTransform> fill;
  float minSizeFill = 40.f;
  float maxSizeFill = 376.f;
  float xpProcessHeight = 48.f;

  std::vector<Ref<GameObject>> listCanvas;  // hidden during cut scenes and mini games
  Ref<GameObject> CenterObject;             // the aiming dot
  Ref<Button> InteractButton, GrabButton;
  Ref<Text> InteractButtonText;
  Ref<GameObject> InteractButtonAdsObject;
  Ref<GameObject> TapAnywhereObject;
  Ref<GameObject> placeTrapTipsObject;
  Ref<GameObject> QuestTab;
  Ref<Animator> ObjectiveAnimator;
  Ref<Text> objectiveContent;
  bool isShowingSideQuest = true;
  Ref<Button> hideSideQuestButton;
  Ref<GameObject> sideQuestObject;

  // The popups, by UIType; an empty slot makes ToggleUI log and do nothing.
  Ref<BasePanel> popupReward, popupPause, popupRate, popupSpecial, popupShop, popupSetting,
      popupNewMode, popupNightOver;

  Ref<Button> pauseButton, hintButton;
  Ref<GameObject> tutorial;
  Ref<Animator> adsNotReady;  // fired with "ads" when no rewarded ad is ready
  Ref<FlyMoney> flyMoney;
  Ref<Transform> flyMoneyTarget;  // the fish counter
  Ref<Transform> flykeyTarget;    // the key counter

  // Seconds and sizes of the HUD's small animations.
  static constexpr float kTextPopScale = 1.4f;
  static constexpr float kTextPopDuration = 0.2f;
  static constexpr float kXPTweenDuration = 0.5f;
  static constexpr float kFullBarDuration = 0.2f;
  static constexpr int kFishPerLevel = 2;
  static constexpr float kToggleTurnDuration = 0.2f;
  static constexpr float kToggleFoldDuration = 0.5f;

  // Shows or hides a popup and sets the time scale: 0 while a popup is open, 1 when it closes.
  // The shop and the settings open over the pause popup, hiding it, and closing them resumes play.
  void ToggleUI(UIType type, bool active);
  // The popup of a type, or null when its slot is empty (or the type is not a popup).
  BasePanel* Popup(UIType type) const;
  // Writes the banner text and plays the banner.
  void PlayObjective(const std::string& content);
  // A language change while the banner still shows `before` puts `after` in its place (no replay).
  void RelabelObjective(const std::string& before, const std::string& after);
  void SetActiveCanvas(bool active);
  // Opens the reward popup titled level-up with 2 fish per level gained.
  void ShowReward(int multiple);
  // Opens the reward popup and hands it the rewards.
  void OpenRewardPopup(RewardTitle title, const std::vector<Reward>& rewards);
  void DoFlyFish(const Vector3& start, int fishCount, std::function<void()> callback);
  void DoFlyKey(const Vector3& start, std::function<void()> callback);
  // The counter pop: grow to 1.4 over 0.2 s, write the text, shrink back over 0.2 s.
  void DOChangeText(Text* text, std::string textSet);

  // Event-bus listeners (the data is not read).
  void OnFishChange(const std::any& data);
  void OnKeyChange(const std::any& data);
  void OnLevelChange(const std::any& data);
  void OnXPChange(const std::any& data);

  // Button handlers.
  void OnInteractButtonClick();
  void OnGrabButtonClick();
  void OnPauseButtonClick();
  void OnHintButtonClick();
  void OnHideSideQuestButtonClick();

  // The quest highlight kind that puts no markers up.
  static constexpr int kHighLightNone = 1;
  // The hint: a rewarded ad, and once it pays, markers over the objects of `highLightType` (the
  // current main quest's kind) unless that is kHighLightNone.
  void ShowHint(int highLightType);

  // The ad timer's offer of a special weapon (0 gas, 1 beehive, 2 electric gun): opens the
  // special-item popup and shows that weapon.
  void OpenSpecialOffer(int kind);

  // The XP bar's fill width for `xp` of `required` (clamped to the bar).
  float FillWidth(int xp, int required) const;
  // Levels gained in the level-up sequence now playing and not yet rewarded (0 when none).
  int pendingLevelUps() const { return pendingLevels_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The banner's text, laid out for the current language's script.
  void SetObjectiveText(const std::string& content);
  void WireButtons();
  void Subscribe(bool add);
  void TweenFill(float width, float duration);
  // One pass of the full bar; the last pass opens the reward and lets the bar fall to the
  // remainder of the new level.
  void PlayFullBar(int passesLeft);
  void FinishLevelUp();
  // Esc on the desktop: closes the open popup through its close button, else pauses.
  void OnEscape();

  int pendingLevels_ = 0;
  bool levelingUp_ = false;  // inside the level-up loop: its own XP writes are not level-ups
  bool subscribed_ = false;
};

}  // namespace hc
