#pragma once

#include <cstdint>

#include "engine/data/FieldsFwd.h"

namespace hc {

// What a quest trigger volume counts.
enum class QuestTriggerType : int32_t {
  UpTo2ndFloor = 0,    // the cat reaching the upper floor
  ClimbTopFridge = 1,  // the cat on top of the fridge
  Football = 2,        // a football in the goal
  Basketball = 3,      // a basketball through the hoop
};

template <>
struct EnumNames<QuestTriggerType> {
  static constexpr const char* name = "QuestTriggerType";
  static constexpr EnumEntry<QuestTriggerType> table[] = {
      {QuestTriggerType::UpTo2ndFloor, "UpTo2ndFloor"},
      {QuestTriggerType::ClimbTopFridge, "ClimbTopFridge"},
      {QuestTriggerType::Football, "Football"},
      {QuestTriggerType::Basketball, "Basketball"},
  };
};

}  // namespace hc
