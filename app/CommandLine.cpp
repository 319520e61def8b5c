#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace hc {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string CommandLine::Usage() {
  return "Usage: housecat [options]\n"
         "  --help              show this help and exit\n"
         "  --version           print the version and exit\n"
         "  --data-dir DIR      keep saved progress in DIR (default: $XDG_DATA_HOME/housecat)\n"
         "  --seed N            seed of the game's random numbers\n"
         "  --seconds S         run for S seconds of real time (default 3)\n"
         "  --headless --frames N  run N frames as fast as possible, without waiting\n";
}

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) -> std::optional<std::string> {
      if (i + 1 >= args.size()) return a + " needs a value";
      v = args[++i];
      return std::nullopt;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--data-dir") {
      if (auto e = value(v)) return e;
      if (v.empty()) return std::string("--data-dir needs a directory");
      out.dataDir = v;
    } else if (a == "--seed") {
      if (auto e = value(v)) return e;
      if (!ParseNumber(v, out.seed)) return "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
    } else if (a == "--seconds") {
      if (auto e = value(v)) return e;
      double s = 0;
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > 86400)
        return "--seconds needs a number of seconds from 0 to 86400, not '" + v + "'";
      out.seconds = s;
    } else if (a == "--frames") {
      if (auto e = value(v)) return e;
      int f = 0;
      if (!ParseNumber(v, f) || f < 0) return "--frames needs a whole number of frames, not '" + v + "'";
      out.frames = f;
    } else {
      return "unknown option '" + a + "'";
    }
  }
  return std::nullopt;
}

}  // namespace hc
