// The housecat executable. Until the desktop shell with its window exists, it boots the engine
// headless, runs an empty scene in real time and reports what the frame loop did.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/CommandLine.h"
#include "engine/core/Core.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PlayerPrefs.h"

int main(int argc, char** argv) {
  using namespace hc;
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl;
  if (auto error = CommandLine::Parse(args, cl)) {
    std::fprintf(stderr, "housecat: %s\n%s", error->c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("housecat %s\n", Application::version.c_str());
    return 0;
  }
  if (!cl.dataDir.empty()) DataDirectory::SetOverride(cl.dataDir);

  Engine::Settings settings;
  settings.seed = cl.seed;
  Engine engine(settings);
  PlayerPrefs::OpenDefault();
  Time::targetFrameRate = 60;

  SceneManager::RegisterScene("Empty", 0, [](Scene&) { GameObject::Create("Main Camera"); });
  SceneManager::LoadScene(0);

  auto start = std::chrono::steady_clock::now();
  if (cl.frames) {
    engine.Step(*cl.frames);
  } else {
    // Real time, at the target frame rate.
    auto previous = start;
    auto interval = std::chrono::duration<double>(engine.frameInterval());
    while (!engine.quitRequested() &&
           std::chrono::duration<double>(previous - start).count() < cl.seconds) {
      std::this_thread::sleep_until(previous + interval);
      auto now = std::chrono::steady_clock::now();
      engine.Frame(std::chrono::duration<double>(now - previous).count());
      previous = now;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto& stats = engine.stats();
  std::printf(
      "housecat %s: scene '%s' ran %lld frames (%lld fixed steps) in %.2f s of real time, "
      "%.2f s of game time; saved data in %s\n",
      Application::version.c_str(), SceneManager::GetActiveScene().name().c_str(),
      static_cast<long long>(stats.frames), static_cast<long long>(stats.fixedSteps), wall, Time::time,
      DataDirectory::Get().string().c_str());
  return 0;
}
