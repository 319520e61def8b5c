// The housecat executable: reads the command line and hands the run to the shell.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/DataChecks.h"
#include "app/Shell.h"
#include "engine/core/Engine.h"
#include "engine/platform/AssetDirectory.h"

// A parse error exits before any option is acted on, and help wins over version when both are
// given.
int main(int argc, char** argv) {
  using namespace hc;
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine options;
  if (auto error = CommandLine::Parse(args, options)) {
    std::fprintf(stderr, "housecat: %s\n%s", error->c_str(), CommandLine::Usage().c_str());
    return Shell::kExitUsage;
  }
  if (options.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return Shell::kExitOk;
  }
  if (options.version) {
    std::printf("housecat %s\n", Application::version.c_str());
    return Shell::kExitOk;
  }
  // The override must be set before the data check below asks AssetDirectory for its folder.
  if (!options.assetsDir.empty()) AssetDirectory::SetOverride(options.assetsDir);
  if (options.checkData) {
    // The checks are registered first so that RunDataCheck has them; this path returns without
    // creating a Shell.
    RegisterDataChecks();
    return RunDataCheck(AssetDirectory::Get());
  }
  return Shell(std::move(options)).Run();
}
