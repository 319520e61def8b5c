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
  std::string language;  // as given; the shell checks it against the game's languages
  uint32_t seed = 20261223;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool headless = false;
  std::optional<int> frames;
  std::string screenshot;
  // Seconds of the game's own clock (frames of 1/60 s, not wall time) before the screenshot.
  double screenshotAt = 0.0;
  std::string inputScript;
  std::string scene;    // a registered scene by name; empty: the first scene that exists
  std::string quality;  // as given; the shell checks it (low, medium, high); empty: the saved one

  static std::string Usage();
  // Returns an error text for a bad command line, or nothing.
  static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
};

}  // namespace hc
