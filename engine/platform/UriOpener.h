#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

// Opens a URI through the platform. On the desktop web pages (http, https) go to the desktop's
// opener, `xdg-open`, started directly (no shell) with the URI as its one argument; every other
// scheme, such as the phone store's "market://", is logged and not opened.
class UriOpener {
 public:
  // Starts a program: argv[0] is looked up on PATH, the rest are its arguments as they stand.
  // True when the program was started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // True when the URI was handed to the opener.
  static bool Open(std::string_view uri);

  // Replaces how programs are started (tests record instead); null restores Spawn. Returns the
  // previous launcher.
  static Launcher SetLauncher(Launcher launcher);

  // The default launcher: posix_spawnp, the child reaped in the background. A program that cannot
  // be started is logged.
  static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace hc
