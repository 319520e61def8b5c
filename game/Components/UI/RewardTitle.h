#pragma once

#include "engine/data/FieldsFwd.h"

namespace hc {

// The reward popup's heading, by the index of its entry key in PopupReward.title.
enum class RewardTitle { Reward = 0, Levelup = 1 };

template <>
struct EnumNames<RewardTitle> {
  static constexpr const char* name = "RewardTitle";
  static constexpr EnumEntry<RewardTitle> table[] = {{RewardTitle::Reward, "Reward"},
                                                     {RewardTitle::Levelup, "Levelup"}};
};

}  // namespace hc
