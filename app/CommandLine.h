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
  std::string assetsDir;  // the game's data from this folder instead of the built-in one
  bool checkData = false;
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
  std::string uiRects;  // with the screenshot: the shown UI's screen rectangles as JSON
  std::string inputScript;
  std::string scene;               // a registered scene by name; empty: the first scene that exists
  std::optional<uint32_t> monkey;  // the seed of the random player of a soak run
  std::optional<double> minutes;   // quit after this many minutes of wall time
  std::string ads = "fill";        // how the stand-in ad networks fill: fill, none, flaky
  std::string remoteConfig;        // the remote-configuration file; empty: the data directory's
  std::string quality;  // as given; the shell checks it (low, medium, high); empty: the saved one
  // Developer views of the house: a viewpoint object of the scene and a time of day, by name; the
  // shell checks both against the scene once it is loaded.
  std::string view;
  std::string time;

  static std::string Usage();
  // Returns an error text for a bad command line, or nothing.
  static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
};

}  // namespace hc
