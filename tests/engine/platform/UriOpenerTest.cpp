/*
 * Checks which URIs are handed to the desktop and how the command is built. Open decides on the
 * URI and passes an argument list to the installed launcher; the fixture swaps that launcher for a
 * recorder, so its tests start no program. Spawn is tested without the fixture and does start a
 * real process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UriOpener.h"

namespace hc {
namespace {

// Records what would have been started instead of starting it.
class UriOpenerTest : public ::testing::Test {
 protected:
  UriOpenerTest() {
    // The lambda holds this fixture's address, so the destructor must put the old launcher back
    // before the fixture is gone. Returning true makes Open see a successful start.
    previous_ = UriOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    });
  }
  ~UriOpenerTest() override { UriOpener::SetLauncher(std::move(previous_)); }

  std::vector<std::vector<std::string>> started;
  LogCapture log;

 private:
  UriOpener::Launcher previous_;
};

TEST_F(UriOpenerTest, WebPagesGoToTheDesktopOpenerAsOneArgument) {
  const char* pages[] = {
      "https://example.org/housecat?ref=rate&x=1;echo$(id)",
      "HTTP://example.org/'quoted'",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    // Emptied so that the count of one belongs to this page alone; the ASSERT then guards the
    // access to started[0].
    started.clear();
    EXPECT_TRUE(UriOpener::Open(page));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", page}));
  }
}

TEST_F(UriOpenerTest, OtherSchemesAndNonUrisAreNotOpened) {
  struct Case {
    const char* uri;
    LogLevel level;
    const char* fragment;
  };
  // The level tells the two refusals apart: a well-formed URI with another scheme is only Info,
  // while text with a space or line break, or no text, is an Error.
  const Case cases[] = {
      {"market://details?id=com.example.housecat", LogLevel::Info, "only http and https"},
      {"file:///etc/passwd", LogLevel::Info, "only http and https"},
      {"javascript:alert(1)", LogLevel::Info, "only http and https"},
      {"-https://example.org", LogLevel::Info, "only http and https"},
      {"https://example.org/a b", LogLevel::Error, "not a URI"},
      {"https://example.org/\n--help", LogLevel::Error, "not a URI"},
      {"", LogLevel::Error, "not a URI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    log.Clear();
    EXPECT_FALSE(UriOpener::Open(c.uri));
    EXPECT_TRUE(log.Contains(c.level, c.fragment));
  }
  EXPECT_TRUE(started.empty());
}

TEST(UriOpenerSpawn, StartsAProgramAndReportsOneThatCannotStart) {
  LogCapture log;
  EXPECT_TRUE(UriOpener::Spawn({"true"}));
  EXPECT_FALSE(UriOpener::Spawn({"housecat-no-such-opener", "https://example.org"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'housecat-no-such-opener'"));
  // An empty argument list has no program to name and must give false.
  EXPECT_FALSE(UriOpener::Spawn({}));
}

}  // namespace
}  // namespace hc
