#pragma once

#include <string>

namespace hc {

// A language the game's texts come in: its BCP 47 code ("en", "zh-Hans"), which also names its
// files in each string table, and a name for logs and tools.
struct Locale {
  std::string code;
  std::string name;

  friend bool operator==(const Locale& a, const Locale& b) { return a.code == b.code; }
};

}  // namespace hc
