/*
 * Translates between KeyCode values and names through one table, where a name's position is the
 * key's numeric value. KeyFromName searches it and KeyName indexes it, so the table and the enum
 * must change together.
 */
#include "app/KeyNames.h"

#include <cctype>
#include <iterator>

namespace hc {
namespace {

// In the order of KeyCode.
constexpr std::string_view kNames[] = {
    "None",
    "Backspace",
    "Tab",
    "Return",
    "Escape",
    "Space",
    "Delete",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "UpArrow",
    "DownArrow",
    "RightArrow",
    "LeftArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "JoystickButton0",
    "JoystickButton1",
    "JoystickButton2",
    "JoystickButton3",
    "JoystickButton4",
    "JoystickButton5",
    "JoystickButton6",
    "JoystickButton7",
};
// Catches a missing or extra name, but not two names swapped, which would compile and yield wrong
// keys.
static_assert(std::size(kNames) == static_cast<size_t>(KeyCode::Count), "a name for every key");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // "7" becomes Alpha0 + 7, which relies on the ten digit keys being consecutive.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  // Starts at 1 so that "None" is not accepted as a key.
  for (size_t i = 1; i < std::size(kNames); ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  // A negative value turns into a huge index in the cast and so also reads as "None".
  return i < std::size(kNames) ? kNames[i] : std::string_view("None");
}

}  // namespace hc
