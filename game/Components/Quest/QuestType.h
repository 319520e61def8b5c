#pragma once

#include <cstdint>

#include "engine/data/FieldsFwd.h"

namespace hc {

// The kind of event a quest counts; reporters compare it (and the quest's highlight mask) before
// they report.
enum class QuestType : int32_t {
  Other = 0,  // a quest-specific event: a fish, a key, a balloon, the chest, the fridge top
  Throw = 1,
  Break = 2,
  ThrowAtDoduze = 3,
  Football = 4,
  Basketball = 5,
  MakeDoduzeAngry = 6,
  Mole = 7,
  Mouse = 8,
};

template <>
struct EnumNames<QuestType> {
  static constexpr const char* name = "QuestType";
  static constexpr EnumEntry<QuestType> table[] = {
      {QuestType::Other, "Other"},
      {QuestType::Throw, "Throw"},
      {QuestType::Break, "Break"},
      {QuestType::ThrowAtDoduze, "ThrowAtDoduze"},
      {QuestType::Football, "Football"},
      {QuestType::Basketball, "Basketball"},
      {QuestType::MakeDoduzeAngry, "MakeDoduzeAngry"},
      {QuestType::Mole, "Mole"},
      {QuestType::Mouse, "Mouse"},
  };
};

}  // namespace hc
