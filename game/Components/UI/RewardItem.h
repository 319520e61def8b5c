#pragma once

#include "engine/data/FieldsFwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Components/UI/Reward.h"
#include "game/Core/ItemPool.h"

namespace hc {

// One icon-and-count entry of the reward popup, handed out by the popup's item pool.
class RewardItem : public ItemPool {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<RewardItem>& f);
  Ref<Image> image;
  Ref<Text> countText;

  // The icon of the reward's type (GameData.listSprite) and its amount; no number for 0.
  void SetItemReward(const Reward& reward);
};

}  // namespace hc
