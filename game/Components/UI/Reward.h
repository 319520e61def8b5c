#pragma once

#include <vector>

namespace hc {

enum class RewardType { Fish = 0, Key = 1, Item = 2 };
enum class RewardTitle { Reward = 0, Levelup = 1 };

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

// What the HUD hands a reward popup once it is open: the popup of the reward screen implements it.
class IRewardPopup {
 public:
  virtual ~IRewardPopup() = default;
  virtual void Init(RewardTitle rewardTitle, const std::vector<Reward>& listReward) = 0;
};

}  // namespace hc
