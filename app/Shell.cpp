/*
 * Runs the game once from a parsed command line. Run() calls Boot(), which checks the options and
 * builds the engine, then enters a headless or a windowed loop; both load the first scene and
 * repeat Frame() until Finished() says stop. Frame() advances clock_ and frames_, which timed
 * input, the screenshot and the frame limit read. A null window_ is what makes Frame() stop short
 * of drawing, and exitStatus_ carries a failed picture out to the caller. CloseDevices() takes the
 * engine and the devices down in a fixed order, at the end of Run() or from the destructor.
 */
#include "app/Shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "app/AudioDevice.h"
#include "app/Screenshot.h"
#include "app/UiRects.h"
#include "app/Window.h"
#include "app/gl/RenderQuality.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/UiRenderer.h"
#include "app/text/FontLibrary.h"
#include "app/text/FontTextMeasurer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/data/DataReader.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/AdFill.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/services/NativeAdLibrary.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/UiSystem.h"
#include "game/Components/House/Ambience.h"
#include "game/Components/House/Viewpoint.h"
#include "scenes/SceneList.h"

namespace hc {
Shell::Shell(CommandLine options)
    : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {}

// Run() returns before its own CloseDevices() when Boot() fails, so the destructor calls it too.
// After a full run this second call finds the pointers already null.
Shell::~Shell() { CloseDevices(); }

int Shell::Run() {
  if (int status = Boot(); status != kExitOk) return status;
  int status = options_.headless ? RunHeadless() : RunWindowed();
  // The report reads engine_->stats(), so it has to come before CloseDevices() resets the engine.
  Report();
  CloseDevices();
  return status;
}

int Shell::Boot() {
  // The override goes first because the lock and the allowed folder below both ask
  // DataDirectory::Get().
  if (!options_.dataDir.empty()) DataDirectory::SetOverride(options_.dataDir);
  if (!LockDataDirectory()) return kExitFailure;
  DataReader::AllowFolder(DataDirectory::Get());
  if (!options_.inputScript.empty()) {
    // The player named this file, so its folder may be read from.
    std::error_code ec;
    // The absolute form matters for a bare name: "run.txt" has an empty parent path, while its
    // absolute path gives the working directory.
    DataReader::AllowFolder(std::filesystem::absolute(options_.inputScript, ec).parent_path());
    std::string error;
    script_ = InputScript::Load(options_.inputScript, error);
    if (!script_) {
      std::fprintf(stderr, "housecat: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  if (options_.monkey) monkey_.emplace(*options_.monkey);
  sceneName_ = options_.scene.empty() ? scenes::StartScene().name : options_.scene;
  if (!scenes::FindScene(sceneName_)) {
    std::string names;
    for (const auto& s : scenes::SceneList())
      names += std::string(names.empty() ? "" : ", ") + s.name;
    std::fprintf(stderr, "housecat: --scene: there is no scene '%s' (scenes: %s)\n",
                 sceneName_.c_str(), names.c_str());
    return kExitUsage;
  }
  // Checked for headless runs as well, though they never draw. OpenDevices() dereferences the same
  // parse without a test of its own and relies on this one.
  if (!options_.quality.empty() && !gl::ParseQualityLevel(options_.quality)) {
    std::fprintf(stderr, "housecat: --quality: '%s' is none of low, medium, high\n",
                 options_.quality.c_str());
    return kExitUsage;
  }
  if (!options_.time.empty()) {
    time_ = Ambience::ParseTime(options_.time);
    if (!time_) {
      std::fprintf(stderr, "housecat: --time: '%s' is no time of day (day or night)\n",
                   options_.time.c_str());
      return kExitUsage;
    }
  }
  // The language is checked in two stages: here that the text names one at all, and below, once
  // the engine is up, that the game has a locale for it. The second stage dereferences Parse()
  // because this one has already let the text through.
  if (!options_.language.empty()) {
    auto language = DeviceLanguage::Parse(options_.language);
    if (!language) {
      std::fprintf(stderr, "housecat: --lang: '%s' names no language\n", options_.language.c_str());
      return kExitUsage;
    }
    DeviceLanguage::SetOverride(*language);
  }

  if (!options_.remoteConfig.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options_.remoteConfig, ec)) {
      std::fprintf(stderr, "housecat: --remote-config: there is no file '%s'\n",
                   options_.remoteConfig.c_str());
      return kExitUsage;
    }
    RemoteConfig::SetServerFile(std::filesystem::absolute(options_.remoteConfig, ec));
  }
  // The stand-in ad networks: how they fill, from the run's seed; a headless run has nobody to
  // close a full-screen ad, so its placeholders close themselves when their countdown ends.
  AdFillSettings& ads = AdFill::settings();
  ads.mode = *AdFill::ParseMode(options_.ads);
  ads.seed = options_.seed;
  ads.autoClose = options_.headless;
  NativeAdLibrary::Register();

  width_ = options_.windowWidth;
  height_ = options_.windowHeight;
  Engine::Settings settings;
  settings.seed = options_.seed;
  settings.screenWidth = width_;
  settings.screenHeight = height_;
  engine_ = std::make_unique<Engine>(settings);
  // A headless run keeps this size and 96 dpi; a windowed one replaces both in Resize() once its
  // window is open.
  InputDevice::SetScreen(width_, height_, 96.f);
  if (savesOff_)
    PlayerPrefs::OpenDefaultWithoutSaving(
        "Progress is not being saved: the data folder could not be locked against a second copy "
        "of the game");
  else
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
  scenes::RegisterScenes();
  return kExitOk;
}

bool Shell::LockDataDirectory() {
  const auto folder = DataDirectory::Get();
  DataDirectoryLock::Result held = DataDirectoryLock::Acquire(folder);
  switch (held.status) {
    case DataDirectoryLock::Status::Held:
      // The lock then lasts as long as the Shell: CloseDevices() leaves it alone, and members
      // declared after it, such as engine_, are destroyed before it.
      dataLock_ = std::move(held.lock);
      return true;
    case DataDirectoryLock::Status::Unlockable:
      savesOff_ = true;  // the lock has said why
      return true;
    case DataDirectoryLock::Status::InUse:
      break;
  }
  // Two copies on one folder each keep their own values and the last writer wins: this copy
  // leaves before it reads or writes anything there.
  const std::string message =
      "Housecat is already running with the data in '" + folder.string() + "'" +
      (held.detail.empty() ? "" : " (" + held.detail + ")") +
      ". This copy does not start, so that no progress is lost. Close the other copy, or start "
      "this one with --data-dir and another folder.";
  Log::Error(message);
  if (!options_.headless)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Housecat", message.c_str(), nullptr);
  return false;
}

bool Shell::LoadFirstScene() {
  SceneManager::LoadScene(sceneName_);
  // The lighting is switched, and the viewpoint looked up, in the scene just loaded, so neither
  // can be checked in Boot().
  if (time_ && !Ambience::SwitchTo(*time_)) {
    std::fprintf(stderr, "housecat: --time: the scene '%s' has no lighting for '%s'\n",
                 sceneName_.c_str(), options_.time.c_str());
    return false;
  }
  if (options_.view.empty()) return true;
  view_ = Viewpoint::Find(options_.view);
  if (!view_) {
    std::string names;
    for (const std::string& n : Viewpoint::Names())
      names += std::string(names.empty() ? "" : ", ") + "'" + n + "'";
    std::fprintf(stderr, "housecat: --view: the scene '%s' has no viewpoint '%s' (%s%s)\n",
                 sceneName_.c_str(), options_.view.c_str(),
                 names.empty() ? "it has none" : "viewpoints: ", names.c_str());
    return false;
  }
  // Frame() quietly skips placing the view when there is no main camera, so without this test a
  // --view run would carry on without its viewpoint.
  if (!Camera::main()) {
    std::fprintf(stderr, "housecat: --view: the scene '%s' has no main camera to put there\n",
                 sceneName_.c_str());
    return false;
  }
  return true;
}

// Every frame gets the fixed interval and nothing sleeps, so game time runs as fast as the machine
// allows. The loop ends on a quit request, --minutes or --frames.
int Shell::RunHeadless() {
  if (!LoadFirstScene()) return kExitUsage;
  while (!Finished()) Frame(engine_->frameInterval());
  return exitStatus_;
}

// The order follows what each device needs: the renderers need the window's OpenGL context, and
// the UI renderer is built on the fonts and the scene renderer's resources. On failure the devices
// made so far stay in their members until CloseDevices() releases them.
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
  // The window may not get the size it asked for, in fullscreen for example, so the real one is
  // read back before the first frame.
  Resize();
  return true;
}

void Shell::CloseDevices() {
  // Sound stops before anything it reads goes; text measuring leaves with the fonts.
  audio_.reset();
  // The engine_ tests keep a second call from reaching UiSystem and RenderWorld after the engine
  // has gone.
  if (engine_ && fonts_) UiSystem::Get().SetTextMeasurer(nullptr);
  if (engine_ && window_) RenderWorld::Get().SetBackendAttached(false);
  // Both renderers go while the window's OpenGL context still exists, the UI renderer first
  // because it uses the scene renderer's resources.
  ui_.reset();
  scene_.reset();
  window_.reset();
  engine_.reset();
  fonts_.reset();
  PlayerPrefs::SetStore(nullptr);
}

// On a display at scale 2, a window of 1280x720 points can have 2560x1440 pixels; mapper_ is given
// both sizes, the rest of the game the pixels. A drawable side of 0 is raised to 1, so width_ and
// height_ stay positive.
void Shell::Resize() {
  int pw = 0, ph = 0, w = 0, h = 0;
  window_->Size(pw, ph);
  window_->DrawableSize(w, h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  mapper_.SetWindowSize(pw, ph, width_, height_);
  InputDevice::SetScreen(width_, height_, window_->dpi());
}

// mapper_ sees each event first, and one it claims goes no further. The queue is drained to its
// end even after SDL_QUIT.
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
  if (!LoadFirstScene()) return kExitUsage;
  const bool virtualClock = !options_.screenshot.empty();
  // Taken after the scene has loaded, so the loading time does not turn up as one huge first
  // delta.
  auto previous = std::chrono::steady_clock::now();
  while (!Finished()) {
    // The current pass still runs its Frame(); Finished() is asked again only before the next one.
    if (!PumpEvents()) Application::Quit();
    double delta = engine_->frameInterval();
    if (!virtualClock) {
      // Paced to the target frame rate; the display's vsync may hold the swap as well.
      if (Time::targetFrameRate > 0)
        std::this_thread::sleep_until(previous + std::chrono::duration<double>(delta));
      auto now = std::chrono::steady_clock::now();
      // Measured after the sleep, so it covers the previous frame's work and the wait. With an
      // interval of 1/60 s, 5 ms of work is followed by a sleep of about 11.7 ms, while 30 ms of
      // work gets no sleep and a delta of about 0.03.
      delta = std::chrono::duration<double>(now - previous).count();
      previous = now;
    }
    Frame(delta);
  }
  return exitStatus_;
}

// Input goes in before the engine's step so that the same frame can act on it. It is timed by
// clock_ before the increment: the first frame plays what is due at 0, while the screenshot test
// sees the time after the frame.
void Shell::Frame(double delta) {
  // Script events are due at the clock this frame will show.
  if (script_) script_->Play(clock_, width_, height_);
  if (monkey_) monkey_->Play(clock_, width_, height_);
  if (window_) mapper_.BeginFrame(static_cast<float>(delta));
  engine_->Frame(delta);
  PlayerPrefs::Poll();
  ShowSavingProblem();
  if (options_.minutes) ReportMemory();
  clock_ += delta;
  ++frames_;
  // After the frame's scripts, so nothing that steers the camera moves it off the viewpoint.
  if (view_)
    if (Camera* camera = Camera::main()) view_->Place(*camera);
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
  // The 1e-9 absorbs rounding: sixty additions of 1/60 can land just under 1, and a picture asked
  // for at 1 s would then come a frame late.
  if (!options_.screenshot.empty() && !screenshotTaken_ && clock_ + 1e-9 >= options_.screenshotAt) {
    std::string error;
    if (WritePng(options_.screenshot, ReadFramebuffer(width_, height_), error)) {
      Log::Info("Screenshot at ", clock_, " s of game time: ", options_.screenshot);
    } else {
      std::fprintf(stderr, "housecat: screenshot: %s\n", error.c_str());
      exitStatus_ = kExitFailure;
    }
    if (!options_.uiRects.empty() && !WriteUiRects(options_.uiRects, width_, height_, error)) {
      std::fprintf(stderr, "housecat: ui rects: %s\n", error.c_str());
      exitStatus_ = kExitFailure;
    }
    // Set after a failed write too, so Finished() ends the run with the failure status instead of
    // trying again every frame.
    screenshotTaken_ = true;
  }
  // The swap comes last because the back buffer's content is undefined afterwards, and the
  // screenshot reads it.
  window_->Swap();
}

void Shell::ShowSavingProblem() {
  std::string problem = PlayerPrefs::SavingProblem();
  // The title is touched only when the text changes; when the problem clears, the empty text
  // brings the plain title back.
  if (problem == savingProblem_) return;
  savingProblem_ = std::move(problem);
  // The store has logged it; the window's title line keeps it in sight while it lasts.
  if (!window_) return;
  const std::string title = Window::Settings{}.title;
  SDL_SetWindowTitle(window_->sdl(),
                     (savingProblem_.empty() ? title : title + " - " + savingProblem_).c_str());
}

namespace {
// The resident set of this process in kB, from /proc (0 where there is none).
long ResidentKb() {
  // The file is read word by word until the label, whose next word is the number. If it cannot be
  // opened, the loop never starts and the result is 0.
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  return 0;
}
}  // namespace

void Shell::ReportMemory() {
  const auto now = std::chrono::steady_clock::now();
  // Reading /proc each frame would be wasteful, so the peak is the highest of samples at least 250
  // ms apart.
  if (now - memorySampled_ >= std::chrono::milliseconds(250)) {
    memorySampled_ = now;
    peakKb_ = std::max(peakKb_, ResidentKb());
  }
  // Truncated to whole minutes: 119 s gives 1 and 120 s gives 2. A line is printed only when this
  // number grows, so a stall across two minute marks prints one line.
  const int minute = static_cast<int>(std::chrono::duration<double>(now - started_).count() / 60);
  if (minute <= minutesReported_) return;
  minutesReported_ = minute;
  std::printf("soak: minute %d: %d frames, scene '%s', peak memory %.1f MB\n", minute, frames_,
              SceneManager::GetActiveScene().name().c_str(), static_cast<double>(peakKb_) / 1024);
  std::fflush(stdout);
  peakKb_ = 0;
}

bool Shell::Finished() const {
  // The first condition met ends the run. --minutes counts wall time from the Shell's
  // construction, start-up included, even where the frame clock is virtual.
  if (engine_->quitRequested() || screenshotTaken_) return true;
  if (options_.minutes && std::chrono::steady_clock::now() - started_ >=
                              std::chrono::duration<double>(*options_.minutes * 60))
    return true;
  // With a limit of 0 this is true before the first frame, so none is run.
  return options_.frames && frames_ >= *options_.frames;
}

// Called even when the devices failed to open, so it relies only on what Boot() has set up.
void Shell::Report() const {
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  const Engine::Stats& stats = engine_->stats();
  std::printf(
      "housecat %s: scene '%s' ran %lld frames (%lld fixed steps), %.2f s of game time in %.2f s; "
      "%s %s\n",
      Application::version.c_str(), SceneManager::GetActiveScene().name().c_str(),
      static_cast<long long>(stats.frames), static_cast<long long>(stats.fixedSteps), Time::time,
      wall, savesOff_ ? "nothing saved in" : "saved data in",
      DataDirectory::Get().string().c_str());
}

}  // namespace hc
