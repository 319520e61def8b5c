#pragma once

#include <cstdint>

#include "engine/data/FieldsFwd.h"

namespace hc {

// The special weapons the cat can hold in view, one attack each.
enum class SpecialType : int32_t { Gas = 0, Beehive = 1, GunElectric = 2, Cannon = 3 };

template <>
struct EnumNames<SpecialType> {
  static constexpr const char* name = "SpecialType";
  static constexpr EnumEntry<SpecialType> table[] = {{SpecialType::Gas, "Gas"},
                                                     {SpecialType::Beehive, "Beehive"},
                                                     {SpecialType::GunElectric, "GunElectric"},
                                                     {SpecialType::Cannon, "Cannon"}};
};

}  // namespace hc
