#pragma once

#include <filesystem>

namespace hc {

// The folder the game's read-only data lives in (sounds, string tables, scene layouts). The first
// of these that is set wins:
//   1. SetOverride (the executable's --assets flag, tests),
//   2. $HOUSECAT_ASSETS_DIR,
//   3. the checkout's assets/ folder, fixed when the build was configured.
// A variable set to the empty string counts as unset.
class AssetDirectory {
 public:
  static std::filesystem::path Get();
  // An empty path removes the override.
  static void SetOverride(std::filesystem::path path);
};

}  // namespace hc
