#pragma once

#include <filesystem>

namespace hc {

// The folder the game keeps the player's files in (the preference file, analytics lines). The
// first of these that is set wins:
//   1. SetOverride (the executable's --data-dir flag),
//   2. $HOUSECAT_DATA_DIR,
//   3. $XDG_DATA_HOME/housecat (ignored unless absolute, as the XDG rules say),
//   4. $HOME/.local/share/housecat.
// A variable set to the empty string counts as unset.
class DataDirectory {
 public:
  // The folder as an absolute path, created when missing. A folder that cannot be created is
  // logged and still returned: whoever writes there then reports its own failure.
  static std::filesystem::path Get();
  // An empty path removes the override.
  static void SetOverride(std::filesystem::path path);
};

}  // namespace hc
