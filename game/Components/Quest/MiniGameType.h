#pragma once

#include <cstdint>

#include "engine/data/FieldsFwd.h"

namespace hc {

// The four mini games of the house; also their index in QuestManager::listMiniGame.
enum class MiniGameType : int32_t {
  AttackParrot = 0,
  Mouse = 1,
  MoleLover = 2,
  ZudeRuzev = 3,
};

template <>
struct EnumNames<MiniGameType> {
  static constexpr const char* name = "MiniGameType";
  static constexpr EnumEntry<MiniGameType> table[] = {
      {MiniGameType::AttackParrot, "AttackParrot"},
      {MiniGameType::Mouse, "Mouse"},
      {MiniGameType::MoleLover, "MoleLover"},
      {MiniGameType::ZudeRuzev, "ZudeRuzev"},
  };
};

}  // namespace hc
