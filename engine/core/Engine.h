#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace hc {

class Scene;

// The order in which the engine's systems take their turn in every phase of the frame (see
// Engine::Frame), whatever the game happened to touch first. A system names its place with
// `static constexpr SystemOrder kOrder`; one without takes its turn after all of these.
enum class SystemOrder {
  Dispatcher,    // work finished on other threads (ads, downloads) lands before anything reads it
  Localization,  // a language switched last frame is in place before any text is read or laid out
  Physics,       // the world steps before anything reads where bodies went
  Navigation,    // agents move along their paths before animators pose them
  Animation,     // animators and tweens read the agents' new speed
  Particles,     // emitters follow the objects the animators moved
  Video,
  Cameras,  // the main camera takes the pose of the live virtual camera once everything moved
  Ui,       // the canvas takes pointer events first in the frame and lays out last, so it
            // draws what every system above changed
  Render,   // the draw list, once everything has moved
  Audio,    // last: every sound started or changed anywhere in the frame goes out together
  Other,    // systems of tests and tools
};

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

  // The engine's system of type T, made on first use and placed in SystemOrder.
  template <typename T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    // The constructor may itself start other systems: insert only once it has returned.
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    const SystemOrder order = OrderOf<T>();
    auto at = systems_.begin();
    while (at != systems_.end() && at->order <= order) ++at;
    systems_.insert(at, {std::type_index(typeid(T)), order, std::move(owned)});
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
    SystemOrder order;
    std::unique_ptr<EngineSystem> system;
  };

  template <typename T>
  static constexpr SystemOrder OrderOf() {
    if constexpr (requires { T::kOrder; })
      return T::kOrder;
    else
      return SystemOrder::Other;
  }

  // Over a snapshot: a system's hook may start another system on first use (a click handler
  // playing the first sound), which lands somewhere in the list; it takes its turns from the next
  // phase on.
  template <typename F>
  void ForEachSystem(F&& f) {
    std::vector<EngineSystem*> snapshot;
    snapshot.reserve(systems_.size());
    for (auto& s : systems_) snapshot.push_back(s.system.get());
    for (EngineSystem* s : snapshot) f(*s);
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
