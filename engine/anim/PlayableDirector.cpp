/*
 * Moves a playhead along a TimelineAsset and writes the result into the scene. Play resolves the
 * tracks to objects; each Advance then moves time_, lets Apply pose the objects at the new time
 * and lets Fire raise the keys between the old time and the new. resolved_ runs parallel to the
 * asset's tracks, so a change of asset or binding clears bindingsResolved_. Handlers run in the
 * middle of a step and may stop or restart the director, which is why plays_ is compared with an
 * earlier copy.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"

namespace hc {
namespace {
// A timeline shorter than a frame looping under a long frame must not loop thousands of times.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

PlayableDirector::PlayableDirector(std::shared_ptr<const TimelineAsset> asset)
    : asset_(std::move(asset)) {}

// A clone gets the asset, the settings and the code bindings (pointed into the clone where they
// pointed into the original); not the listeners, which were wired for the original.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Behaviour(other),
      extrapolationMode(other.extrapolationMode),
      timeUpdateMode(other.timeUpdateMode),
      playOnAwake(other.playOnAwake),
      asset_(other.asset_),
      explicit_(other.explicit_) {}

PlayableDirector::~PlayableDirector() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->directors().Remove(this);
}

// Stops first, while the old asset is still in place for the `stopped` listeners, then drops the
// cached bindings, because they are indexed by the old asset's tracks.
void PlayableDirector::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
  if (state_ != PlayState::Stopped) Stop();
  asset_ = std::move(asset);
  bindingsResolved_ = false;
  time_ = 0.0;
}

double PlayableDirector::duration() const { return asset_ ? asset_->duration() : 0.0; }

void PlayableDirector::Awake() {
  // Play checks for an asset, so a director with playOnAwake needs one before it awakes.
  if (playOnAwake) Play();
}

void PlayableDirector::OnEnable() { AnimationSystem::Get().directors().Add(this); }

// Hiding the director's object ends playback without the `stopped` event: that event means the
// timeline ran out or was stopped on purpose.
void PlayableDirector::OnDisable() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->directors().Remove(this);
  if (state_ != PlayState::Stopped) {
    state_ = PlayState::Stopped;
    time_ = 0.0;
    ++plays_;
  }
}

void PlayableDirector::RemapRefs(const CloneMap& map) {
  for (auto& [name, ref] : explicit_) map.Remap(ref);
  // The path bindings were found from the original's object, so they have to be looked up again
  // from the clone's own.
  bindingsResolved_ = false;
}

// ---- control ----

void PlayableDirector::Play() {
  HC_CHECK(asset_, "the PlayableDirector on '",
           gameObject() ? gameObject()->name : std::string("?"), "' has no timeline to play");
  if (state_ == PlayState::Playing) return;
  // Resuming keeps time_ and the bindings and raises no `played`; the next step carries on from
  // where the pause left the playhead.
  if (state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
    return;
  }
  // Every start from Stopped looks the objects up again, so ones created since the last run are
  // found.
  ResolveBindings();
  state_ = PlayState::Playing;
  // Makes the first Advance include keys lying exactly on the start time, which the usual open
  // lower bound would leave out.
  firstStep_ = true;
  // Played during a frame, the timeline starts counting from the next one.
  playFrame_ = Engine::Get().inFrame() ? Time::frameCount : -1;
  ++plays_;
  // Raised last, when the state is complete, so a listener sees a playing director and may stop it
  // at once.
  played.Invoke(*this);
}

void PlayableDirector::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Stop() {
  if (state_ == PlayState::Stopped) return;
  // State and time change before the event, so a listener that calls Stop again returns early and
  // one that calls Play starts afresh from 0.
  state_ = PlayState::Stopped;
  time_ = 0.0;
  ++plays_;
  stopped.Invoke(*this);
}

// Only moves the playhead: the objects follow at the next Evaluate or step. Without an asset the
// duration is 0, so the time stays 0.
void PlayableDirector::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, duration()); }

void PlayableDirector::Evaluate() {
  if (!asset_) return;
  if (!bindingsResolved_) ResolveBindings();
  Apply(static_cast<float>(time_));
}

Event<>& PlayableDirector::OnSignal(std::string_view name) {
  // Finds or adds the entry for this name. The reference points into signals_, and adding another
  // name may move the entries, so connect to it at once and don't keep it.
  for (auto& [n, e] : signals_)
    if (n == name) return e;
  signals_.emplace_back(std::string(name), Event<>{});
  return signals_.back().second;
}

// ---- bindings ----

void PlayableDirector::SetBinding(std::string_view trackName, GameObject* object) {
  for (auto& [name, ref] : explicit_)
    if (name == trackName) {
      // A null object still counts as a binding from code: the track is then skipped rather than
      // falling back to its path.
      ref = object;
      bindingsResolved_ = false;
      return;
    }
  explicit_.emplace_back(std::string(trackName), Ref<GameObject>(object));
  bindingsResolved_ = false;
}

GameObject* PlayableDirector::GetBinding(std::string_view trackName) {
  if (!asset_) return nullptr;
  int i = asset_->FindTrack(trackName);
  if (i < 0) return nullptr;
  if (!bindingsResolved_) ResolveBindings();
  return Bound(static_cast<size_t>(i));
}

GameObject* PlayableDirector::Bound(size_t track) const {
  return track < resolved_.size() ? resolved_[track].Get() : nullptr;
}

GameObject* PlayableDirector::FindBound(const std::string& path) const {
  if (path.empty()) return nullptr;
  return FindObjectByPath(gameObject(), path);
}

void PlayableDirector::ResolveBindings() {
  // Adds exactly one entry per track, in track order, since Bound looks objects up by track index.
  resolved_.clear();
  bindingsResolved_ = true;
  if (!asset_) return;
  for (const TimelineTrack& track : asset_->tracks()) {
    GameObject* object = nullptr;
    bool bySetBinding = false;
    for (auto& [name, ref] : explicit_)
      if (name == track.name) {
        object = ref.Get();
        bySetBinding = true;
      }
    if (!bySetBinding) object = FindBound(track.binding);
    // Signal tracks raise events on the director itself, so a missing object is normal for them.
    bool needsObject = track.type != TimelineTrackType::Signal;
    if (!object && needsObject)
      Log::Warning(asset_->source(), ": track '", track.name, "': ",
                   bySetBinding ? std::string("the object bound from code is gone")
                                : "no object at '" + track.binding + "'",
                   "; the track is skipped");
    // Pushed even when null; leaving it out would shift every later track onto the wrong object.
    resolved_.emplace_back(object);
  }
}

// ---- playback ----

void PlayableDirector::Apply(float time) {
  // Tracks are applied in asset order, so when two of them drive the same object the later one
  // wins.
  const auto& tracks = asset_->tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& track = tracks[i];
    GameObject* g = Bound(i);
    if (!g) continue;
    if (track.type == TimelineTrackType::Activation) {
      bool active = track.ActiveAt(time);
      if (g->activeSelf() != active) g->SetActive(active);
    } else if (track.type == TimelineTrackType::Transform) {
      Transform* t = g->transform();
      // A channel without keys gives nothing and leaves that part of the transform as it is. Scale
      // is set locally whatever the track's space.
      if (auto p = track.PositionAt(time))
        track.local ? t->SetLocalPosition(*p) : t->SetPosition(*p);
      if (auto r = track.RotationAt(time))
        track.local ? t->SetLocalRotation(*r) : t->SetRotation(*r);
      if (auto s = track.ScaleAt(time)) t->SetLocalScale(*s);
    }
  }
}

void PlayableDirector::Fire(float from, float to, bool inclusive) {
  // Collects the keys in (from, to], or [from, to] when inclusive. With steps 0 to 0.5 and 0.5 to
  // 1, a key at 0.5 fires in the first step only.
  std::vector<Fired> due;
  const auto& tracks = asset_->tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& track = tracks[i];
    if (track.type != TimelineTrackType::Animator && track.type != TimelineTrackType::Signal)
      continue;
    for (const TimelineKey& key : track.keys)
      if ((inclusive ? key.time >= from : key.time > from) && key.time <= to)
        due.push_back({key.time, i, &key});
  }
  // Merges the tracks into one time order; keys at the same time keep the order of their tracks.
  std::stable_sort(due.begin(), due.end(),
                   [](const Fired& a, const Fired& b) { return a.time < b.time; });
  // The state alone would miss a handler that stops and plays again, since it ends up Playing; the
  // changed count shows that the remaining keys belong to the earlier run.
  const uint64_t play = plays_;
  Ref<PlayableDirector> self(this);
  // Keep the asset alive even if a handler swaps it.
  std::shared_ptr<const TimelineAsset> keep = asset_;
  for (const Fired& f : due) {
    if (!self || plays_ != play || state_ != PlayState::Playing) return;
    if (tracks[f.track].type == TimelineTrackType::Animator) {
      GameObject* g = Bound(f.track);
      Animator* animator = g ? g->GetComponent<Animator>() : nullptr;
      if (g && !animator) animator = g->GetComponentInChildren<Animator>();
      if (animator)
        animator->SetTrigger(f.key->name);
      else if (g)
        Log::Warning(asset_->source(), ": track '", tracks[f.track].name, "': '", g->name,
                     "' has no Animator for trigger '", f.key->name, "'");
      continue;
    }
    const std::string name = f.key->name;
    signalReceived.Invoke(name);
    for (auto& [n, e] : signals_)
      if (n == name && self && plays_ == play) {
        e.Invoke();
        break;
      }
  }
}

void PlayableDirector::Advance(float seconds) {
  if (state_ != PlayState::Playing || !asset_) return;
  // In the frame of Play the step has no length, yet it still poses the objects at the start time
  // and fires the keys lying exactly there.
  if (playFrame_ == Time::frameCount) seconds = 0.f;
  const bool inclusive = firstStep_;
  firstStep_ = false;
  const uint64_t play = plays_;
  const float end = static_cast<float>(duration());
  const float from = static_cast<float>(time_);
  const float to = from + std::max(0.f, seconds);
  if (to < end) {
    // Stored before Apply and Fire, so handlers read the new time and a Stop or SetTime from one
    // of them is not overwritten.
    time_ = to;
    Apply(to);
    Fire(from, to, inclusive);
    return;
  }
  if (extrapolationMode == DirectorWrapMode::Loop && end > 0.f) {
    // With a length of 2, going from 1.5 by 3 gives 4.5, which wraps twice to 0.5. The loop below
    // then fires (1.5, 2], [0, 2] and [0, 0.5].
    float t = to;
    int wraps = 0;
    while (t >= end && wraps < kMaxLoopsPerStep) {
      t -= end;
      ++wraps;
    }
    // Reached when the loop limit cut the wrapping short; the rest of the step is dropped and the
    // playhead restarts at 0.
    if (t >= end) t = 0.f;
    time_ = t;
    Apply(t);
    // The passed keys loop by loop: up to the end, then from 0 (inclusive) in each new loop.
    float segmentFrom = from;
    bool segmentInclusive = inclusive;
    for (int w = 0; w <= wraps; ++w) {
      Fire(segmentFrom, w < wraps ? end : t, segmentInclusive);
      if (plays_ != play || state_ != PlayState::Playing) return;
      segmentFrom = 0.f;
      segmentInclusive = true;
    }
    return;
  }
  // Under Hold, later steps run from end to end with an open lower bound, so they reapply the last
  // pose and fire nothing. A Loop timeline of length 0 also comes here and stays Playing.
  time_ = end;
  Apply(end);
  Fire(from, end, inclusive);
  // A handler may already have stopped or restarted the director during Fire; stopping here
  // regardless would end the new run.
  if (extrapolationMode == DirectorWrapMode::None && plays_ == play && state_ == PlayState::Playing)
    Stop();
}

void PlayableDirector::Describe(Fields<PlayableDirector>& f) {
  // The asset goes through SetAsset, so assigning it also resets the time and the cached bindings;
  // the other entries name their members directly.
  f.Set("playableAsset", &PlayableDirector::SetAsset)
      .Add("extrapolationMode", &PlayableDirector::extrapolationMode)
      .Add("timeUpdateMode", &PlayableDirector::timeUpdateMode)
      .Add("playOnAwake", &PlayableDirector::playOnAwake)
      .Add("bindings", &PlayableDirector::explicit_)
      .Add("signals", &PlayableDirector::signals_)
      .Add("stopped", &PlayableDirector::stopped)
      .Add("played", &PlayableDirector::played)
      .Method("Play", &PlayableDirector::Play)
      .Method("Pause", &PlayableDirector::Pause)
      .Method("Stop", &PlayableDirector::Stop);
}

}  // namespace hc
