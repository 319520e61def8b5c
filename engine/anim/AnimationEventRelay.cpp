/*
 * Keeps a list of name and event pairs that scene code fills and the animator searches when a clip
 * event arrives.
 */
#include "engine/anim/AnimationEvent.h"

namespace hc {

Event<const AnimationEvent&>& AnimationEventRelay::On(std::string_view name) {
  for (auto& [n, e] : events_)
    if (n == name) return e;
  events_.emplace_back(std::string(name), Event<const AnimationEvent&>{});
  // The reference holds only until On adds another name, since the vector may move its elements.
  return events_.back().second;
}

bool AnimationEventRelay::ReceiveAnimationEvent(const AnimationEvent& event) {
  for (auto& [n, e] : events_)
    if (n == event.functionName) {
      e.Invoke(event);
      return true;
    }
  return false;
}

bool AnimationEventRelay::Answers(std::string_view name) const {
  for (const auto& entry : events_)
    if (entry.first == name) return true;
  return false;
}

}  // namespace hc
