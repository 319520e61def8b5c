/*
 * Tests whether the pointer is over the UI and formats seconds as clock text.
 */
#include "game/Utils/Utils.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

namespace hc {
namespace {
// Pads on the caller's word, without looking at the value.
std::string TwoDigits(int value, bool pad) { return (pad ? "0" : "") + std::to_string(value); }
}  // namespace

bool Utils::IsPointerOverUIObject() {
  Vector3 p = Input::mousePosition();
  return !EventSystem::current()->RaycastAll({p.x, p.y}).empty();
}

std::string Utils::SecondToMinute(int sec) {
  // The limit of 600 seconds below is ten minutes: 599 gives "09:59", 600 gives "10:00".
  int minutes = sec / 60;
  int seconds = sec % 60;
  return TwoDigits(minutes, sec < 600) + ":" + TwoDigits(seconds, seconds < 10);
}

std::string Utils::SecondToHour(int sec) {
  int hours = sec / 3600;
  int minutes = (sec % 3600) / 60;
  int seconds = sec % 60;
  return TwoDigits(hours, sec < 36000) + ":" + TwoDigits(minutes, minutes < 10) + ":" +
         TwoDigits(seconds, seconds < 10);
}

}  // namespace hc
