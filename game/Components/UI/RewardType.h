#pragma once

#include "engine/data/FieldsFwd.h"

namespace hc {

// What a reward grants; also the index of its icon in GameData.listSprite.
enum class RewardType { Fish = 0, Key = 1, Item = 2 };

template <>
struct EnumNames<RewardType> {
  static constexpr const char* name = "RewardType";
  static constexpr EnumEntry<RewardType> table[] = {
      {RewardType::Fish, "Fish"}, {RewardType::Key, "Key"}, {RewardType::Item, "Item"}};
};

}  // namespace hc
