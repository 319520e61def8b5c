/*
 * Checks how a list of arguments turns into a CommandLine, and what complaint a bad list draws.
 * CommandLine::Parse fills the object it is handed and returns an error that is empty on success,
 * so both tests read the two results side by side. Good lines go through Parsed, which fails the
 * running test on any error and hands back the filled object; bad lines sit in a table and are
 * matched by a piece of their message.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace hc::test {
namespace {

// The message is dereferenced only when the expectation fails, so an empty error is never read.
// The failure does not stop the test: the caller still gets whatever was filled in.
CommandLine Parsed(std::vector<std::string> args) {
  CommandLine c;
  auto error = CommandLine::Parse(args, c);
  EXPECT_FALSE(error) << *error;
  return c;
}

TEST(CommandLineTest, ReadsEveryFlag) {
  // --fullscreen stands right before --screenshot, so a parser that took a value for it would
  // swallow the next option and lose a.png.
  CommandLine c = Parsed({"--data-dir",   "/tmp/x",
                          "--lang",       "vi",
                          "--seed",       "42",
                          "--window",     "800x600",
                          "--fullscreen", "--screenshot",
                          "a.png",        "--at",
                          "2.5",          "--input-script",
                          "s.txt",        "--scene",
                          "Sandbox",      "--frames",
                          "10",           "--ads",
                          "flaky",        "--remote-config",
                          "rc.json",      "--quality",
                          "low",          "--view",
                          "Living Room",  "--time",
                          "night",        "--ui-rects",
                          "ui.json"});
  EXPECT_EQ(c.dataDir, "/tmp/x");
  EXPECT_EQ(c.language, "vi");
  EXPECT_EQ(c.seed, 42u);
  EXPECT_EQ(c.windowWidth, 800);
  EXPECT_EQ(c.windowHeight, 600);
  EXPECT_TRUE(c.fullscreen);
  EXPECT_FALSE(c.headless);
  EXPECT_EQ(c.screenshot, "a.png");
  EXPECT_DOUBLE_EQ(c.screenshotAt, 2.5);
  EXPECT_EQ(c.uiRects, "ui.json");
  EXPECT_EQ(c.inputScript, "s.txt");
  EXPECT_EQ(c.scene, "Sandbox");
  EXPECT_EQ(c.frames, 10);
  EXPECT_EQ(c.view, "Living Room");
  EXPECT_EQ(c.time, "night");
  EXPECT_FALSE(c.checkData);
  EXPECT_EQ(c.ads, "flaky");
  EXPECT_EQ(c.remoteConfig, "rc.json");
  EXPECT_EQ(c.quality, "low");

  CommandLine check = Parsed({"--check-data", "--assets", "/tmp/tree"});
  EXPECT_TRUE(check.checkData);
  EXPECT_EQ(check.assetsDir, "/tmp/tree");

  // Zero is a real frame count, distinct from leaving --frames out, which keeps the field empty as
  // the defaults below show.
  CommandLine headless = Parsed({"--headless", "--frames", "0"});
  EXPECT_TRUE(headless.headless);
  EXPECT_EQ(headless.frames, 0);
  // --headless needs no --frames here because --minutes bounds the run; alone it is refused in the
  // next test.
  CommandLine soak = Parsed({"--headless", "--monkey", "7", "--minutes", "0.5"});
  EXPECT_EQ(soak.monkey, 7u);
  EXPECT_EQ(soak.minutes, 0.5);
  CommandLine defaults = Parsed({});
  EXPECT_EQ(defaults.windowWidth, 1280);
  EXPECT_EQ(defaults.windowHeight, 720);
  EXPECT_FALSE(defaults.frames);
  EXPECT_EQ(defaults.ads, "fill");
  // --help wins over whatever else is wrong with the line.
  EXPECT_TRUE(Parsed({"--headless", "--help"}).help);
}

TEST(CommandLineTest, BadLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // An option is not accepted as another's value: --data-dir followed by --headless reports the
  // missing directory. 99999999999 is past 4294967295, the largest 32-bit unsigned number, and
  // must be refused, not wrapped.
  const Case cases[] = {
      {{"--nope"}, "unknown option '--nope'"},
      {{"--seed"}, "--seed needs"},
      {{"--seed", "-3"}, "whole number"},
      {{"--seed", "99999999999"}, "whole number"},
      {{"--data-dir", "--headless"}, "--data-dir needs a directory"},
      {{"--assets"}, "--assets needs a directory"},
      {{"--check-data", "--headless", "--frames", "1"}, "--check-data reads the data and exits"},
      {{"--window", "800"}, "WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "from 160"},
      {{"--window", "800x600x2"}, "WIDTHxHEIGHT"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--at", "1"}, "--at goes with --screenshot"},
      {{"--ui-rects", "ui.json"}, "--ui-rects goes with --screenshot"},
      {{"--screenshot", "a.png", "--at", "soon"}, "--at needs a number"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at needs a number"},
      {{"--headless", "--screenshot", "a.png"}, "needs the window"},
      {{"--headless"}, "--headless needs --frames"},
      {{"--lang"}, "--lang needs"},
      {{"--monkey", "x"}, "--monkey needs a whole number"},
      {{"--minutes", "0"}, "--minutes needs a number"},
      {{"--minutes", "nan"}, "--minutes needs a number"},
      {{"--ads", "always"}, "--ads needs fill, none or flaky, not 'always'"},
      {{"--remote-config"}, "--remote-config needs a JSON file"},
      {{"--view"}, "--view needs a viewpoint name"},
      {{"--time", "--headless"}, "--time needs day or night"},
      {{"--check-data", "--time", "night"}, "--check-data reads the data and exits"},
  };
  for (const Case& c : cases) {
    CommandLine out;
    auto error = CommandLine::Parse(c.args, out);
    // Must be an assertion that stops the test, since the next line dereferences the error.
    ASSERT_TRUE(error) << c.fragment;
    EXPECT_NE(error->find(c.fragment), std::string::npos) << *error;
  }
}

}  // namespace
}  // namespace hc::test
