#pragma once

#include <filesystem>

namespace hc {

// Registers the checker of every kind of data file the shell's libraries load (the scene and
// template checkers are registered by the scene files' own code).
void RegisterDataChecks();
// `housecat --check-data`: checks every file under `assets`, prints each problem and a closing
// summary; the process's exit status (0, or 1 when any file had a problem).
int RunDataCheck(const std::filesystem::path& assets);

}  // namespace hc
