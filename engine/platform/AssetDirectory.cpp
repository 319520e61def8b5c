/*
 * Picks the asset folder afresh on each call, so a changed override or variable takes effect at
 * once. The path is returned as given, without checking that it exists.
 */
#include "engine/platform/AssetDirectory.h"

#include <cstdlib>
#include <optional>

#include "engine/platform/PathOverride.h"

namespace hc {
namespace fs = std::filesystem;

namespace {
PathOverride& Override() {
  static PathOverride path;
  return path;
}
}  // namespace

fs::path AssetDirectory::Get() {
  if (Override().value()) return *Override().value();
  if (const char* dir = std::getenv("HOUSECAT_ASSETS_DIR"); dir && *dir) return dir;
  return HOUSECAT_SOURCE_ASSETS_DIR;
}

void AssetDirectory::SetOverride(fs::path path) { Override().Set(std::move(path)); }

}  // namespace hc
