#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hc {

// The executable's flags. Parse never exits: it reports what was wrong so main can print it and
// leave with status 2.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::string dataDir;
  uint32_t seed = 20261223;
  bool headless = true;  // no window yet: the desktop shell comes later
  double seconds = 3.0;  // how long to run
  std::optional<int> frames;

  static std::string Usage();
  // Returns an error text for a bad command line, or nothing.
  static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
};

}  // namespace hc
