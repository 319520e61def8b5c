#pragma once

#include <string>

namespace hc {

class Utils {
 public:
  // "mm:ss"; minutes get a leading zero below 10 minutes (125 → "02:05", 6000 → "100:00").
  static std::string SecondToMinute(int sec);
  // "hh:mm:ss" (3665 → "01:01:05").
  static std::string SecondToHour(int sec);
};

}  // namespace hc
