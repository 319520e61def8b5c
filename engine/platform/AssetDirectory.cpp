#include "engine/platform/AssetDirectory.h"

#include <cstdlib>
#include <optional>

namespace hc {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& Override() {
  static std::optional<fs::path> path;
  return path;
}
}  // namespace

fs::path AssetDirectory::Get() {
  if (Override()) return *Override();
  if (const char* dir = std::getenv("HOUSECAT_ASSETS_DIR"); dir && *dir) return dir;
  return HOUSECAT_SOURCE_ASSETS_DIR;
}

void AssetDirectory::SetOverride(fs::path path) {
  if (path.empty())
    Override().reset();
  else
    Override() = std::move(path);
}

}  // namespace hc
