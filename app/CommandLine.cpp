/*
 * Turns the program's arguments into the fields of a CommandLine and holds the help text. Parse
 * walks the arguments once from left to right; a local helper fetches the text that follows a
 * flag, and the number helpers convert it and refuse leftovers. The first bad argument ends the
 * walk with an error text, and `out` then keeps whatever was stored before it. Rules about flags
 * that need or exclude one another wait until the walk is over, so the order of the flags does not
 * matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/services/AdFill.h"

namespace hc {
namespace {

// The whole text must be the number: "12x" stops at the x, so `ptr` is short of `end` and the
// result is false. Empty text, a leading space or a plus sign fail too, as does a minus sign when
// T is unsigned. On a value too large for T, `out` keeps what it had.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Both limits are themselves allowed, and the error text of --window quotes them.
constexpr int kMinWindow = 160, kMaxWindow = 8192;

// Splits at the first x: "1280x720" has it at index 4, giving "1280" and "720". "1280x" leaves an
// empty height and "800x600x2" leaves "600x2", and both fail in ParseNumber. The sides are written
// before their range is tested, so on false `w` and `h` may already have changed.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) &&
         w >= kMinWindow && w <= kMaxWindow && h >= kMinWindow && h <= kMaxWindow;
}

}  // namespace

// This list is kept by hand apart from the branches of Parse, so a new flag has to be added in
// both. The defaults it quotes, such as 1280x720, repeat the initial values in the struct.
std::string CommandLine::Usage() {
  return "Usage: housecat [options]\n"
         "  --help                  show this help and exit\n"
         "  --version               print the version and exit\n"
         "  --data-dir DIR          keep saved progress in DIR (default: $XDG_DATA_HOME/housecat)\n"
         "  --assets DIR            read the game's data (scenes, tables, sounds) from DIR\n"
         "  --check-data            read every file of the game's data, print each problem, and\n"
         "                          exit with status 1 when there was any (no window, no sound)\n"
         "  --lang CODE             play in this language: zh-Hans en de id ja ko pt ru es vi\n"
         "  --seed N                seed of the game's random numbers\n"
         "  --window WxH            window size in pixels (default 1280x720)\n"
         "  --fullscreen            fill the screen\n"
         "  --headless --frames N   run N frames without a window or sound, as fast as possible\n"
         "  --headless --monkey SEED --minutes M\n"
         "                          a soak run: the random player for M minutes, headless\n"
         "  --frames N              quit after N frames\n"
         "  --screenshot FILE --at SECONDS\n"
         "                          play SECONDS of game time on a fixed 1/60 s clock, save the\n"
         "                          window as a PNG and quit\n"
         "  --ui-rects FILE         with --screenshot: write the screen rectangles of the shown\n"
         "                          UI at that frame to FILE as JSON\n"
         "  --input-script FILE     play the timed input events of FILE (see app/InputScript.h)\n"
         "  --scene NAME            start in this scene instead of the first one\n"
         "  --view NAME             hold the camera at the scene's viewpoint NAME, such as\n"
         "                          Kitchen (a name the scene lacks lists those it has)\n"
         "  --time day|night        light the scene for this time of day\n"
         "  --monkey SEED           a random player taps, drags and presses keys (soak runs)\n"
         "  --minutes M             quit after M minutes of wall time; with --headless it stands\n"
         "                          in for --frames, and a line a minute reports the memory\n"
         "  --ads MODE              how the desktop's stand-in ad networks fill requests:\n"
         "                          fill (default: every ad loads after ~0.5 s), none (every\n"
         "                          load fails), flaky (seeded random failures and latencies)\n"
         "  --remote-config FILE    read the remote configuration from FILE (JSON) instead of\n"
         "                          remote-config.json in the data directory\n"
         "  --quality LEVEL         draw at low, medium or high for this run (default: the saved\n"
         "                          setting, else medium)\n"
         "Ads, analytics and attribution never leave the machine: ads are placeholder screens,\n"
         "events go to analytics.jsonl and attribution.jsonl in the data directory.\n"
         "Sound goes to SDL's default output, or to silence when there is none. To record it:\n"
         "  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw housecat ...  (48 kHz stereo floats)\n";
}

// A flag given twice takes its last value, since each branch simply assigns again.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args,
                                              CommandLine& out) {
  // Zero is both the default of screenshotAt and a legal value for --at, so the field alone cannot
  // tell whether the flag was given.
  bool atGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag's value; another flag in its place means the value was forgotten.
    auto value = [&](std::string& v, const char* what) -> std::optional<std::string> {
      // Just a leading "--" marks a flag, so "-5" passes as a value and is left to the number
      // checks. Refusing empty text lets the checks after the loop read an empty string as "not
      // given".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty())
        return a + " needs " + what;
      // Moves the loop's own index past the value: with "--seed 7 --headless", i goes from 0 to 1
      // here and the loop goes on at 2.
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
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--check-data") {
      out.checkData = true;
    } else if (a == "--assets") {
      if (auto e = value(out.assetsDir, "a directory")) return e;
    } else if (a == "--data-dir") {
      if (auto e = value(out.dataDir, "a directory")) return e;
    } else if (a == "--lang") {
      if (auto e = value(out.language, "a language code such as en or zh-Hans")) return e;
    } else if (a == "--input-script") {
      if (auto e = value(out.inputScript, "a file of input events")) return e;
    } else if (a == "--screenshot") {
      if (auto e = value(out.screenshot, "a PNG file to write")) return e;
    } else if (a == "--ui-rects") {
      if (auto e = value(out.uiRects, "a JSON file to write")) return e;
    } else if (a == "--scene") {
      if (auto e = value(out.scene, "a scene name")) return e;
    } else if (a == "--ads") {
      if (auto e = value(out.ads, "a mode: fill, none or flaky")) return e;
      // The mode is checked here but stays stored as text. The language, quality, view and time
      // are stored unchecked, for the shell to judge.
      if (!AdFill::ParseMode(out.ads))
        return "--ads needs fill, none or flaky, not '" + out.ads + "'";
    } else if (a == "--remote-config") {
      if (auto e = value(out.remoteConfig, "a JSON file")) return e;
    } else if (a == "--quality") {
      if (auto e = value(out.quality, "low, medium or high")) return e;
    } else if (a == "--view") {
      if (auto e = value(out.view, "a viewpoint name such as Kitchen")) return e;
    } else if (a == "--time") {
      if (auto e = value(out.time, "day or night")) return e;
    } else if (a == "--seed") {
      if (auto e = value(v, "a number")) return e;
      // The seed is a 32-bit unsigned number, so "-1" and "4294967296" are both refused.
      if (!ParseNumber(v, out.seed))
        return "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
    } else if (a == "--window") {
      if (auto e = value(v, "a size such as 1280x720")) return e;
      if (!ParseWindowSize(v, out.windowWidth, out.windowHeight))
        return "--window needs WIDTHxHEIGHT with each side from " + std::to_string(kMinWindow) +
               " to " + std::to_string(kMaxWindow) + " pixels, not '" + v + "'";
    } else if (a == "--monkey") {
      if (auto e = value(v, "a seed")) return e;
      // Parsed into a local first, so the optional is set just for a good number; seed 0 then
      // still differs from no --monkey at all.
      uint32_t seed = 0;
      if (!ParseNumber(v, seed))
        return "--monkey needs a whole number from 0 to 4294967295, not '" + v + "'";
      out.monkey = seed;
    } else if (a == "--minutes") {
      if (auto e = value(v, "a number of minutes")) return e;
      double m = 0;
      // from_chars also reads "inf" and "nan", and a NaN would slip through both comparisons,
      // hence the isfinite test. Fractions are fine: 0.5 is thirty seconds.
      if (!ParseNumber(v, m) || !std::isfinite(m) || m <= 0 || m > 24 * 60)
        return "--minutes needs a number of minutes above 0 and up to 1440, not '" + v + "'";
      out.minutes = m;
    } else if (a == "--frames") {
      if (auto e = value(v, "a number of frames")) return e;
      int f = 0;
      // Zero is accepted, and the optional keeps it apart from a missing --frames.
      if (!ParseNumber(v, f) || f < 0)
        return "--frames needs a whole number of frames, not '" + v + "'";
      out.frames = f;
    } else if (a == "--at") {
      if (auto e = value(v, "a number of seconds")) return e;
      double s = 0;
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > 3600)
        return "--at needs a number of seconds from 0 to 3600, not '" + v + "'";
      out.screenshotAt = s;
      atGiven = true;
    } else {
      // Names are compared in full, so "--seed=7" as one argument ends here, as does a stray word
      // that no flag took.
      return "unknown option '" + a + "'";
    }
  }
  // Help and version skip the combination rules below, so "--help --headless" is accepted. An
  // unknown flag or bad value beside them has already been reported by the loop.
  if (out.help || out.version) return std::nullopt;
  // Tested before the --headless rules, so "--check-data --headless" gets this message and is not
  // asked for --frames. `out.frames` is tested for presence, so "--frames 0" counts as a run
  // option.
  if (out.checkData &&
      (out.headless || out.frames || !out.screenshot.empty() || !out.inputScript.empty() ||
       !out.scene.empty() || !out.view.empty() || !out.time.empty()))
    return std::string("--check-data reads the data and exits; it takes no run options");
  if (atGiven && out.screenshot.empty()) return std::string("--at goes with --screenshot FILE");
  if (!out.uiRects.empty() && out.screenshot.empty())
    return std::string("--ui-rects goes with --screenshot FILE");
  if (out.headless && !out.screenshot.empty())
    return std::string("--screenshot needs the window; leave out --headless");
  // A headless run must state its end. Presence is what counts, so "--headless --frames 0" passes.
  if (out.headless && !out.frames && !out.minutes)
    return std::string("--headless needs --frames N or --minutes M");
  return std::nullopt;
}

}  // namespace hc
