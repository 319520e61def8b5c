#pragma once

#include <string>

namespace hc {

class Utils {
 public:
  // Whether a UI graphic is under the pointer (which follows the first touch), so a tap on a
  // button is not also a tap on the world.
  static bool IsPointerOverUIObject();
  // "mm:ss"; minutes get a leading zero below 10 minutes (125 → "02:05", 6000 → "100:00").
  static std::string SecondToMinute(int sec);
  // "hh:mm:ss" (3665 → "01:01:05").
  static std::string SecondToHour(int sec);
};

}  // namespace hc
