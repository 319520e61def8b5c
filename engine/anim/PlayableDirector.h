#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class GameObject;

enum class PlayState { Stopped, Playing, Paused };

// What happens when the playhead reaches the end of the timeline.
enum class DirectorWrapMode {
  None,  // stop there (the objects keep the end's poses) and raise `stopped`
  Hold,  // keep playing on the last frame until stopped
  Loop,  // start again from 0
};

// Plays a timeline on the scene: the cut-scene player. Steps in the animation phase, on game time
// unless set to unscaled time.
//
// Tracks find their objects by the track's "binding", an object path read from this director's
// own object when the timeline first plays or is evaluated, as scene files' references read
// (engine/core/ObjectPath.h): "Rig/Camera" is a child Rig with a child Camera, "/Doduze/Model"
// starts at the root object Doduze; inactive objects count. SetBinding names the object from code
// instead and wins over the path. A track whose object cannot be found logs a warning and is
// skipped (a scene file's check reports the path beforehand).
//
// While playing, each step applies the activation and transform tracks at the new time, then fires
// the animator triggers and signals the playhead passed, in time order (those at time 0 on the
// first step). Setting the time or evaluating applies the continuous tracks only and fires nothing.
class PlayableDirector final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PlayableDirector>& f);
  enum class UpdateMode { GameTime, UnscaledGameTime };

  PlayableDirector() = default;
  explicit PlayableDirector(std::shared_ptr<const TimelineAsset> asset);
  PlayableDirector(const PlayableDirector& other);
  ~PlayableDirector() override;

  void SetAsset(std::shared_ptr<const TimelineAsset> asset);
  const TimelineAsset* playableAsset() const { return asset_.get(); }

  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  UpdateMode timeUpdateMode = UpdateMode::GameTime;
  bool playOnAwake = false;

  // Plays from the current time (0 after a stop); resumes when paused; nothing when playing.
  void Play();
  void Pause();
  // Ends playback: state Stopped, time 0, `stopped` raised. The objects keep their poses until
  // the next Evaluate.
  void Stop();
  // Applies the current time to the bound objects at once.
  void Evaluate();

  PlayState state() const { return state_; }
  double time() const { return time_; }
  void SetTime(double seconds);
  double duration() const;

  // Raised by Stop and by reaching the end with wrap mode None.
  Event<PlayableDirector&> stopped;
  Event<PlayableDirector&> played;
  // Every signal the playhead passes, by name.
  Event<const std::string&> signalReceived;
  // Listeners of one signal ("End" → hand the screen back).
  Event<>& OnSignal(std::string_view name);

  void SetBinding(std::string_view trackName, GameObject* object);
  GameObject* GetBinding(std::string_view trackName);

  // One step of `seconds` (already scaled for the update mode); the animation phase calls it.
  void Advance(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(const CloneMap& map) override;

 private:
  struct Fired {
    float time;
    size_t track;
    const TimelineKey* key;
  };
  void ResolveBindings();
  GameObject* FindBound(const std::string& path) const;
  void Apply(float time);
  void Fire(float from, float to, bool inclusive);
  GameObject* Bound(size_t track) const;

  std::shared_ptr<const TimelineAsset> asset_;
  PlayState state_ = PlayState::Stopped;
  double time_ = 0.0;
  bool firstStep_ = false;
  int playFrame_ = -1;
  uint64_t plays_ = 0;  // bumped by Play and Stop, so a signal handler that stops us is noticed
  std::vector<std::pair<std::string, Ref<GameObject>>> explicit_;
  std::vector<Ref<GameObject>> resolved_;
  bool bindingsResolved_ = false;
  std::vector<std::pair<std::string, Event<>>> signals_;
};

template <>
struct EnumNames<DirectorWrapMode> {
  static constexpr const char* name = "DirectorWrapMode";
  static constexpr EnumEntry<DirectorWrapMode> table[] = {{DirectorWrapMode::None, "None"},
                                                          {DirectorWrapMode::Hold, "Hold"},
                                                          {DirectorWrapMode::Loop, "Loop"}};
};
template <>
struct EnumNames<PlayableDirector::UpdateMode> {
  static constexpr const char* name = "DirectorUpdateMode";
  static constexpr EnumEntry<PlayableDirector::UpdateMode> table[] = {
      {PlayableDirector::UpdateMode::GameTime, "GameTime"},
      {PlayableDirector::UpdateMode::UnscaledGameTime, "UnscaledGameTime"}};
};

}  // namespace hc
