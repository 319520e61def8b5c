#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace hc {

class Scene;

// A service that takes part in the frame (physics, navigation, animation, rendering, audio).
// Systems outlive every scene: they are destroyed after the last object.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // At the start of each frame, after the clocks and input: work queued from other threads.
  virtual void BeginFrame() {}
  // After the FixedUpdate of every behaviour, once per fixed step: step the world, dispatch
  // contacts.
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  // After Update and the routine resumptions: tweens and animators.
  virtual void Animate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
  // After LateUpdate.
  virtual void Render() {}
  // A scene's builder has run; its objects have not had Awake yet.
  virtual void SceneBuilt(Scene&) {}
  // A scene's objects are about to be destroyed.
  virtual void SceneUnloading(Scene&) {}
};

// The engine's heartbeat and its object bookkeeping. One engine exists at a time: the desktop
// shell makes one for the game, each test makes its own.
class Engine {
 public:
  struct Settings {
    uint32_t seed = 20261223;
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 96.f;
  };

  Engine();
  explicit Engine(const Settings& settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  // Runs one frame that took `realDelta` seconds of real time.
  void Frame(double realDelta);
  // The test driver: frames of frameInterval() on virtual time.
  void Advance(double seconds);
  void Step(int frames = 1);
  // The real time one frame takes: 1 / targetFrameRate, or 1/60 s without a target.
  double frameInterval() const;

  // Application quit: OnApplicationQuit reaches every live behaviour, then everything is torn down.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void Shutdown();
  // The window went to the background (false) or came back (true).
  void SetFocus(bool focused);

  template <typename T>
  T& System() {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    systems_.push_back({std::type_index(typeid(T)), std::move(owned)});
    return ref;
  }
  template <typename T>
  T* FindSystem() {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  bool inFrame() const { return inFrame_; }
  // Counts what the frame did, for the executable's report and the benchmarks.
  struct Stats {
    int64_t frames = 0;
    int64_t fixedSteps = 0;
    int64_t updates = 0;
    int64_t routineResumes = 0;
  };
  const Stats& stats() const { return stats_; }

  struct State;
  State& state() { return *state_; }

 private:
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };

  // By index, not by iterator: a system's hook may start another system on first use (a click
  // handler playing the first sound), which appends to the list.
  template <typename F>
  void ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
  }

  void RunPendingStarts();
  void FixedSteps(double scaledDelta);
  void RunUpdate();
  void RunLateUpdate();
  void ProcessDestroys();
  void ProcessSceneLoads();
  void Compact();

  std::unique_ptr<State> state_;
  std::vector<SystemEntry> systems_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Stats stats_;
};

struct Application {
  static void Quit();
  static inline bool isFocused = true;
  static inline std::string version = "0.1.0";
};

}  // namespace hc
