/*
 * Fills one pooled reward entry, using the reward type's number as the index of its icon and
 * writing the amount as text.
 */
#include "game/Components/UI/RewardItem.h"

#include <string>

#include "engine/data/Fields.h"
#include "game/Utils/GameData.h"

namespace hc {

void RewardItem::SetItemReward(const Reward& reward) {
  if (Image* icon = image.Get()) {
    const auto& sprites = GameData::Instance()->listSprite;
    const int index = static_cast<int>(reward.type);
    if (index >= 0 && index < static_cast<int>(sprites.size()))
      icon->sprite = sprites[static_cast<size_t>(index)];
    else
      Log::Error("RewardItem on '", gameObject()->name,
                 "': GameData.listSprite has no icon for reward type ", index,
                 "; the icon is left as it was");
  }
  // The text is written even for 0, as an empty string, because a reused entry could still show
  // its previous count.
  if (Text* count = countText.Get())
    count->SetText(reward.amount == 0 ? std::string() : std::to_string(reward.amount));
}

void RewardItem::Describe(Fields<RewardItem>& f) {
  f.Inherit(&ItemPool::Describe)
      .Add("image", &RewardItem::image)
      .Add("countText", &RewardItem::countText);
}

}  // namespace hc
