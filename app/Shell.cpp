#include "app/Shell.h"

#include <cstdio>
#include <thread>

#include "app/AudioDevice.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "app/gl/RenderQuality.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/UiRenderer.h"
#include "app/text/FontLibrary.h"
#include "app/text/FontTextMeasurer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/UiSystem.h"
#include "scenes/SandboxScene.h"

namespace hc {
namespace {

// The scenes the executable knows, by build index. The first one registered starts unless
// --scene names another.
struct SceneEntry {
  const char* name;
  void (*registerScene)();
};
const SceneEntry kScenes[] = {
    {scenes::kSandboxSceneName, &scenes::RegisterSandboxScene},
};

}  // namespace

Shell::Shell(CommandLine options)
    : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {}

Shell::~Shell() { CloseDevices(); }

int Shell::Run() {
  if (int status = Boot(); status != kExitOk) return status;
  int status = options_.headless ? RunHeadless() : RunWindowed();
  Report();
  CloseDevices();
  return status;
}

int Shell::Boot() {
  if (!options_.dataDir.empty()) DataDirectory::SetOverride(options_.dataDir);
  if (!options_.inputScript.empty()) {
    std::string error;
    script_ = InputScript::Load(options_.inputScript, error);
    if (!script_) {
      std::fprintf(stderr, "housecat: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  sceneName_ = options_.scene.empty() ? kScenes[0].name : options_.scene;
  bool known = false;
  for (const SceneEntry& s : kScenes) known = known || sceneName_ == s.name;
  if (!known) {
    std::string names;
    for (const SceneEntry& s : kScenes) names += std::string(names.empty() ? "" : ", ") + s.name;
    std::fprintf(stderr, "housecat: --scene: there is no scene '%s' (scenes: %s)\n",
                 sceneName_.c_str(), names.c_str());
    return kExitUsage;
  }
  if (!options_.quality.empty() && !gl::ParseQualityLevel(options_.quality)) {
    std::fprintf(stderr, "housecat: --quality: '%s' is none of low, medium, high\n",
                 options_.quality.c_str());
    return kExitUsage;
  }
  if (!options_.language.empty()) {
    auto language = DeviceLanguage::Parse(options_.language);
    if (!language) {
      std::fprintf(stderr, "housecat: --lang: '%s' names no language\n", options_.language.c_str());
      return kExitUsage;
    }
    DeviceLanguage::SetOverride(*language);
  }

  width_ = options_.windowWidth;
  height_ = options_.windowHeight;
  Engine::Settings settings;
  settings.seed = options_.seed;
  settings.screenWidth = width_;
  settings.screenHeight = height_;
  engine_ = std::make_unique<Engine>(settings);
  InputDevice::SetScreen(width_, height_, 96.f);
  PlayerPrefs::OpenDefault();

  if (!options_.language.empty()) {
    LocalizationSettings& loc = LocalizationSettings::Get();
    if (loc.LocaleIndexFor(*DeviceLanguage::Parse(options_.language)) < 0) {
      std::string codes;
      for (const Locale& l : loc.AvailableLocales()) codes += " " + l.code;
      std::fprintf(stderr, "housecat: --lang: the game does not speak '%s' (it speaks%s)\n",
                   options_.language.c_str(), codes.c_str());
      return kExitUsage;
    }
  }
  for (const SceneEntry& s : kScenes) s.registerScene();
  return kExitOk;
}

int Shell::RunHeadless() {
  SceneManager::LoadScene(sceneName_);
  while (!Finished()) Frame(engine_->frameInterval());
  return exitStatus_;
}

bool Shell::OpenDevices(std::string& error) {
  std::string fontError;
  fonts_ = FontLibrary::LoadDefault(fontError);
  if (!fonts_) {
    error = fontError;
    return false;
  }
  Window::Settings ws;
  ws.width = width_;
  ws.height = height_;
  ws.fullscreen = options_.fullscreen;
  // On the frame clock nothing waits for the display.
  ws.vsync = options_.screenshot.empty();
  window_ = Window::Open(ws, error);
  if (!window_) return false;
  scene_ = std::make_unique<gl::SceneRenderer>();
  const gl::QualityLevel level =
      options_.quality.empty() ? gl::SavedQualityLevel() : *gl::ParseQualityLevel(options_.quality);
  if (!scene_->Init(error, gl::RenderQuality::For(level))) return false;
  Log::Info("Drawing at ", gl::QualityLevelName(level), " quality");
  ui_ = std::make_unique<gl::UiRenderer>(*fonts_, scene_->resources());
  if (!ui_->Init(error)) return false;

  UiSystem& ui = UiSystem::Get();
  ui.SetTextMeasurer(std::make_unique<FontTextMeasurer>(*fonts_));
  if (ui.sprites().sprites().empty())
    ui.sprites().Load(AssetDirectory::Get() / "sprites" / "sprites.json");
  RenderWorld::Get().SetBackendAttached(true);
  audio_ = AudioDevice::Open(AudioSystem::Get());
  Resize();
  return true;
}

void Shell::CloseDevices() {
  // Sound stops before anything it reads goes; text measuring leaves with the fonts.
  audio_.reset();
  if (engine_ && fonts_) UiSystem::Get().SetTextMeasurer(nullptr);
  if (engine_ && window_) RenderWorld::Get().SetBackendAttached(false);
  ui_.reset();
  scene_.reset();
  window_.reset();
  engine_.reset();
  fonts_.reset();
  PlayerPrefs::SetStore(nullptr);
}

void Shell::Resize() {
  int pw = 0, ph = 0, w = 0, h = 0;
  window_->Size(pw, ph);
  window_->DrawableSize(w, h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  mapper_.SetWindowSize(pw, ph, width_, height_);
  InputDevice::SetScreen(width_, height_, window_->dpi());
}

bool Shell::PumpEvents() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (mapper_.Handle(e)) continue;
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize();
  }
  return open;
}

int Shell::RunWindowed() {
  std::string error;
  if (!OpenDevices(error)) {
    std::fprintf(stderr, "housecat: %s\n", error.c_str());
    return kExitFailure;
  }
  SceneManager::LoadScene(sceneName_);
  const bool virtualClock = !options_.screenshot.empty();
  auto previous = std::chrono::steady_clock::now();
  while (!Finished()) {
    if (!PumpEvents()) Application::Quit();
    double delta = engine_->frameInterval();
    if (!virtualClock) {
      // Paced to the target frame rate; the display's vsync may hold the swap as well.
      if (Time::targetFrameRate > 0)
        std::this_thread::sleep_until(previous + std::chrono::duration<double>(delta));
      auto now = std::chrono::steady_clock::now();
      delta = std::chrono::duration<double>(now - previous).count();
      previous = now;
    }
    Frame(delta);
  }
  return exitStatus_;
}

void Shell::Frame(double delta) {
  // Script events are due at the clock this frame will show.
  if (script_) script_->Play(clock_, width_, height_);
  if (window_) mapper_.BeginFrame(static_cast<float>(delta));
  engine_->Frame(delta);
  clock_ += delta;
  ++frames_;
  if (!window_) return;

  const RenderFrame& frame = RenderWorld::Get().BuildFrame(width_, height_);
  scene_->Draw(frame);
  std::vector<UiDrawItem> items;
  UiSystem::Get().CollectDrawList(items);
  ui_->Draw(items, width_, height_);
  if (frames_ == 1) {
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
            .count();
    Log::Info("First frame drawn ", static_cast<int>(ms), " ms after start");
  }
  if (!options_.screenshot.empty() && !screenshotTaken_ && clock_ + 1e-9 >= options_.screenshotAt) {
    std::string error;
    if (WritePng(options_.screenshot, ReadFramebuffer(width_, height_), error)) {
      Log::Info("Screenshot at ", clock_, " s of game time: ", options_.screenshot);
    } else {
      std::fprintf(stderr, "housecat: screenshot: %s\n", error.c_str());
      exitStatus_ = kExitFailure;
    }
    screenshotTaken_ = true;
  }
  window_->Swap();
}

bool Shell::Finished() const {
  if (engine_->quitRequested() || screenshotTaken_) return true;
  return options_.frames && frames_ >= *options_.frames;
}

void Shell::Report() const {
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  const Engine::Stats& stats = engine_->stats();
  std::printf(
      "housecat %s: scene '%s' ran %lld frames (%lld fixed steps), %.2f s of game time in %.2f s; "
      "saved data in %s\n",
      Application::version.c_str(), SceneManager::GetActiveScene().name().c_str(),
      static_cast<long long>(stats.frames), static_cast<long long>(stats.fixedSteps), Time::time,
      wall, DataDirectory::Get().string().c_str());
}

}  // namespace hc
