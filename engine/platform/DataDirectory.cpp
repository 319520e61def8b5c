/*
 * Chooses the player's data folder from the override and the environment, then makes it absolute
 * and creates it. Both steps run on every Get(), so a folder deleted meanwhile is made again.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/PathOverride.h"

namespace hc {
namespace fs = std::filesystem;

namespace {

PathOverride& Override() {
  static PathOverride path;
  return path;
}

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path Choose() {
  if (Override().value()) return *Override().value();
  if (const char* dir = Variable("HOUSECAT_DATA_DIR")) return dir;
  if (const char* xdg = Variable("XDG_DATA_HOME")) {
    // "/srv/data" gives "/srv/data/housecat", while a relative "data" is logged and the choice
    // falls through to HOME.
    if (fs::path(xdg).is_absolute()) return fs::path(xdg) / "housecat";
    Log::Warning("data directory: ignoring XDG_DATA_HOME='", xdg,
                 "' because it is not an absolute path");
  }
  if (const char* home = Variable("HOME")) return fs::path(home) / ".local" / "share" / "housecat";
  Log::Error(
      "data directory: none of HOUSECAT_DATA_DIR, XDG_DATA_HOME and HOME is set; keeping "
      "the player's files in 'housecat-data' under the current folder");
  return "housecat-data";
}

}  // namespace

fs::path DataDirectory::Get() {
  fs::path dir = Choose();
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  if (!ec) dir = absolute.lexically_normal();
  // The root "/" has no filename either, but it has no relative path, so it is left alone.
  if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();  // "a/b/" -> "a/b"
  // create_directories also returns false for a folder that already exists, so its result is
  // ignored and the error code and is_directory decide.
  if (fs::create_directories(dir, ec); ec || !fs::is_directory(dir, ec)) {
    Log::Error("data directory: could not create '", dir.string(), "' (",
               ec ? ec.message() : std::string("something else is in the way"),
               "); the player's progress cannot be saved there");
  }
  return dir;
}

void DataDirectory::SetOverride(fs::path path) { Override().Set(std::move(path)); }

}  // namespace hc
