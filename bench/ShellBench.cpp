// The desktop shell under Xvfb on Mesa's software renderer, which stands in for a phone's GPU:
//  - BM_SceneFrame/<scene>/<quality>/<threads>: frames per second of a whole scene at 1280 × 720
//    (shadows on, and an outline on screen where bench/input/<scene>.txt aims at something),
//    with all cores or two render threads (a phone's share). The goal: 60 and 30 fps.
//    Scenes come from HOUSECAT_BENCH_SCENES (comma-separated, default "Sandbox,Game": the test
//    room and the house).
//  - BM_StartToFirstFrame: from process start to the first frame on the screen (goal 0.5 s).
//  - BM_LitCubes: the renderer alone drawing many lit cubes with the sun's shadows (the batching
//    budget: 2 000 cubes in about 16 ms).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/Window.h"
#include "app/gl/SceneRenderer.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeModel.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"

namespace {

namespace fs = std::filesystem;

hc::test::VirtualDisplay& Display() {
  static hc::test::VirtualDisplay display(1280, 720);
  return display;
}

hc::test::ProcessResult RunGame(std::vector<std::string> args, std::vector<std::string> env = {}) {
  std::vector<std::string> argv = {HOUSECAT_EXE, "--data-dir",
                                   (fs::temp_directory_path() / "housecat-bench").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  env.push_back("DISPLAY=" + Display().name());
  env.push_back("SDL_AUDIODRIVER=dummy");
  return hc::test::RunProcess(argv, env, 300);
}

double Match(const std::string& text, const char* pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? std::stod(m[1]) : -1;
}

// Five seconds of a scene on the frame clock (no vsync, no pacing): the time per frame after the
// first one, which carries the start-up. `threads` 0 leaves the renderer all cores.
void BM_SceneFrame(benchmark::State& state, std::string scene, std::string quality, int threads) {
  if (!Display().ready()) return state.SkipWithError(Display().error().c_str());
  const fs::path shot = fs::temp_directory_path() / ("housecat-bench-" + scene + ".png");
  std::vector<std::string> args = {"--window", "1280x720",     "--scene",     scene,  "--quality",
                                   quality,    "--screenshot", shot.string(), "--at", "5"};
  const fs::path aim = fs::path(HOUSECAT_BENCH_INPUT) / (scene + ".txt");
  if (fs::exists(aim)) args.insert(args.end(), {"--input-script", aim.string()});
  std::vector<std::string> env;
  if (threads > 0) env.push_back("LP_NUM_THREADS=" + std::to_string(threads));
  double fps = 0;
  for (auto _ : state) {
    auto r = RunGame(args, env);
    double total = Match(r.out, R"(game time in ([0-9.]+) s)");
    double first = Match(r.err, R"(First frame drawn ([0-9]+) ms)") / 1000.0;
    if (r.status != 0 || total < 0 || first < 0)
      return state.SkipWithError(("the game failed: " + r.err).c_str());
    double perFrame = (total - first) / 299.0;
    fps = 1.0 / perFrame;
    state.SetIterationTime(perFrame);
  }
  state.counters["fps"] = fps;
}

// From starting the process to the first frame on the screen (the shell's own clock, which starts
// in main), and to the process's end after that one frame.
void BM_StartToFirstFrame(benchmark::State& state) {
  if (!Display().ready()) return state.SkipWithError(Display().error().c_str());
  double firstFrame = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    auto r = RunGame({"--window", "1280x720", "--frames", "1"});
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    firstFrame = Match(r.err, R"(First frame drawn ([0-9]+) ms)");
    if (r.status != 0 || firstFrame < 0)
      return state.SkipWithError(("the game failed: " + r.err).c_str());
    state.SetIterationTime(wall);
  }
  state.counters["first_frame_ms"] = firstFrame;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The renderer alone: N lit cubes in a grid with the sun's shadows, 1280 × 720.
void BM_LitCubes(benchmark::State& state) {
  if (!Display().ready()) return state.SkipWithError(Display().error().c_str());
  setenv("DISPLAY", Display().name().c_str(), 1);
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  std::string error;
  hc::Window::Settings ws;
  ws.vsync = false;
  auto window = hc::Window::Open(ws, error);
  if (!window) return state.SkipWithError(error.c_str());
  auto renderer = std::make_unique<hc::gl::SceneRenderer>();
  if (!renderer->Init(error)) return state.SkipWithError(error.c_str());
  hc::InputDevice::SetScreen(1280, 720, 96);

  hc::GameObject* eye = hc::GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform()->SetPosition({0, 12, -30});
  eye->transform()->SetEulerAngles({25, 0, 0});
  eye->AddComponent<hc::Camera>();
  hc::GameObject* sun = hc::GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<hc::Light>();
  const int n = static_cast<int>(state.range(0));
  auto paint = std::make_shared<hc::Material>(hc::Color{0.8f, 0.5f, 0.3f, 1});
  for (int i = 0; i < n; ++i) {
    auto* cube = hc::CreatePrimitive(hc::PrimitiveType::Cube, "Cube", nullptr, paint);
    cube->transform()->SetPosition({(i % 50 - 25) * 1.5f, 0.5f, (i / 50) * 1.5f});
  }
  engine.Step();
  hc::RenderWorld::Get().SetBackendAttached(true);
  for (auto _ : state) {
    renderer->Draw(hc::RenderWorld::Get().BuildFrame(1280, 720));
    glFinish();  // the software renderer draws when asked to finish, not when called
    window->Swap();
  }
  state.counters["draw_calls"] = renderer->stats().drawCalls;
  state.counters["cubes"] = n;
  hc::RenderWorld::Get().SetBackendAttached(false);
  renderer.reset();
  window.reset();
}
BENCHMARK(BM_LitCubes)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame benchmark per scene, quality level and thread count.
void RegisterSceneFrames() {
  const char* list = std::getenv("HOUSECAT_BENCH_SCENES");
  std::string scenes = list && *list ? list : "Sandbox,Game";
  for (size_t begin = 0; begin <= scenes.size();) {
    size_t end = std::min(scenes.find(',', begin), scenes.size());
    std::string scene = scenes.substr(begin, end - begin);
    begin = end + 1;
    if (scene.empty()) continue;
    for (const char* quality : {"low", "medium", "high"})
      for (int threads : {0, 2})
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + scene + "/" + quality + "/" +
                                      (threads ? std::to_string(threads) + "threads" : "allcores"))
                                         .c_str(),
                                     BM_SceneFrame, scene, std::string(quality), threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterSceneFrames();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
