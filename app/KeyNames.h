#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Input.h"

namespace hc {

// Key names as input scripts write them: the KeyCode's own name ("W", "Space", "UpArrow",
// "Alpha1", "JoystickButton0"), any case; digits alone stand for the number row ("1").
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace hc
