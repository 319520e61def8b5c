#pragma once

#include <vector>

#include "game/Components/UI/RewardTitle.h"
#include "game/Components/UI/RewardType.h"

namespace hc {

// One entry of a reward popup: fish or keys by amount, or a shop item by id.
struct Reward {
  Reward() = default;
  Reward(RewardType type_, int amount_, int rewardID_)
      : rewardID(rewardID_), type(type_), amount(amount_) {}
  int rewardID = -1;  // the item id for Item rewards; -1 for fish and keys
  RewardType type = RewardType::Fish;
  int amount = 0;  // 0 shows no count
  friend bool operator==(const Reward&, const Reward&) = default;
};

// What a reward's source hands the reward popup once it is open (PopupReward implements it).
class IRewardPopup {
 public:
  virtual ~IRewardPopup() = default;
  virtual void Init(RewardTitle rewardTitle, const std::vector<Reward>& listReward) = 0;
};

}  // namespace hc
