#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/Reward.h"
#include "game/Components/UI/RewardItem.h"
#include "game/Core/ItemPoolManager.h"

namespace hc {

// The one popup every reward goes through (level-ups, side quests, chests): a row of icon-and-count
// items and two ways out. Close claims the rewards once; the triple button closes, plays a rewarded
// ad and claims them three times once the ad has paid. Fish and keys fly to their HUD counters and
// are added to the saved counts when they land; shop items are unlocked at once.
class PopupReward : public BasePanel, public IRewardPopup {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupReward>& f);
  // The titles' entry keys in the table "Game", by RewardTitle.
  std::vector<std::string> title{"Reward", "LEVEL UP!"};
  // The same titles in the current language, by the same index (filled by the table load).
  std::vector<std::string> translatedTitle;
  Ref<Text> rewardTitle;
  Ref<ItemPoolManager> itemPoolManager;
  Ref<RectTransform> itemParent;  // the row of items; flying icons start from it
  Ref<Button> tripleButton;
  std::vector<Reward> listReward;               // the rewards on show
  std::vector<Ref<RewardItem>> listRewardItem;  // the items taken from the pool so far
  RewardTitle rewardTitleType = RewardTitle::Reward;

  static constexpr int kTripleMultiple = 3;

  // Fills the popup; its source has opened it with ToggleUI(Reward, true) just before.
  void Init(RewardTitle rewardTitle, const std::vector<Reward>& listReward) override;
  void SetTitle(const std::string& text);
  void OnCloseButtonClick() override;
  void OnTripleButtonClick();
  void ClaimReward(const Reward& reward, int multiple);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine LoadStrings();
  Vector3 FlyStart() const;
  LocalizedStrings strings_;
};

}  // namespace hc
