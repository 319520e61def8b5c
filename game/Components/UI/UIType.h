/*
 * Numbers the popups and pairs each value with its text name for code that goes through EnumNames.
 */
#pragma once

#include "engine/data/FieldsFwd.h"

namespace hc {

// The gameplay popups UIManager::ToggleUI opens and closes.
enum class UIType {
  Reward = 0,
  Pause = 1,
  Rate = 2,
  Special = 3,
  Shop = 4,
  Setting = 5,
  NewMode = 6,
  CompleteZudeRuzev = 7,
};

template <>
struct EnumNames<UIType> {
  static constexpr const char* name = "UIType";
  // Nothing ties this table to the enum at compile time, so a new popup needs an entry here too.
  static constexpr EnumEntry<UIType> table[] = {
      {UIType::Reward, "Reward"},   {UIType::Pause, "Pause"},
      {UIType::Rate, "Rate"},       {UIType::Special, "Special"},
      {UIType::Shop, "Shop"},       {UIType::Setting, "Setting"},
      {UIType::NewMode, "NewMode"}, {UIType::CompleteZudeRuzev, "CompleteZudeRuzev"}};
};

}  // namespace hc
