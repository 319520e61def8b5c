#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputMapper.h"
#include "app/InputScript.h"
#include "app/Monkey.h"
#include "engine/core/Object.h"

namespace hc {

class AudioDevice;
class DataDirectoryLock;
class Engine;
class FontLibrary;
class Window;
class Viewpoint;
enum class TimeOfDay;
namespace gl {
class SceneRenderer;
class UiRenderer;
}  // namespace gl

// The desktop game: the engine, its scenes, and the devices around it (window and renderer, sound,
// input) for one run of the executable. main() makes one and runs it.
//
// Clocks: a normal run feeds the engine the real time each frame took, paced to the engine's
// target frame rate. A --screenshot run feeds it exactly 1/60 s (the frame interval) per frame
// whatever the wall clock says, so the same flags give the same picture on every machine. The
// input script and --at count on that frame clock.
class Shell {
 public:
  // Exit statuses: 0 done, 1 the game could not run (no display, no OpenGL, a screenshot that
  // could not be written, another copy running with the same data folder), 2 a bad command line.
  static constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

  explicit Shell(CommandLine options);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  int Run();

 private:
  // Checks what the parser could not (the language, the scene, the script) and boots the engine.
  int Boot();
  // Holds the data folder for this copy; false (after saying so) when another copy has it. Where
  // no lock can be had at all the copy plays on with its saves off.
  bool LockDataDirectory();
  // Loads the first scene and puts --view's camera and --time's lighting into it; false (after
  // saying why) when the scene has no such viewpoint or no lighting for that time.
  bool LoadFirstScene();
  // The store's "progress is not being saved" line, in the window's title while it lasts.
  void ShowSavingProblem();
  // With --minutes: the peak resident memory of each minute of wall time, one line a minute.
  void ReportMemory();
  int RunHeadless();
  int RunWindowed();
  bool OpenDevices(std::string& error);
  // Window and device events; false once the window was closed.
  bool PumpEvents();
  void Resize();
  // One frame of `delta` seconds on the frame clock: script, engine, picture.
  void Frame(double delta);
  bool Finished() const;
  void Report() const;
  void CloseDevices();

  CommandLine options_;
  std::chrono::steady_clock::time_point started_;
  std::unique_ptr<DataDirectoryLock> dataLock_;  // outlives the engine and the save file
  bool savesOff_ = false;  // no lock could be had: another copy may be writing the save
  std::string savingProblem_;
  std::unique_ptr<Engine> engine_;
  std::optional<InputScript> script_;
  std::optional<Monkey> monkey_;
  int minutesReported_ = 0;
  long peakKb_ = 0;  // of the current minute
  std::chrono::steady_clock::time_point memorySampled_;
  std::string sceneName_;
  std::optional<TimeOfDay> time_;
  Ref<Viewpoint> view_;  // the main camera is held here every frame while it lasts
  double clock_ = 0;     // seconds on the frame clock
  int frames_ = 0;
  int width_ = 0, height_ = 0;

  // Windowed runs only, in the order they are made (and the reverse of the one they go in).
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<gl::SceneRenderer> scene_;
  std::unique_ptr<gl::UiRenderer> ui_;
  std::unique_ptr<AudioDevice> audio_;
  InputMapper mapper_;
  bool screenshotTaken_ = false;
  int exitStatus_ = kExitOk;
};

}  // namespace hc
