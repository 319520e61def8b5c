#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Core.h"

namespace hc::test {

// A receiver like the game's relays: writes each event it takes, with the game time it came at.
class EventRecorder : public MonoBehaviour, public AnimationEventTableReceiver<EventRecorder> {
 public:
  struct Call {
    std::string name;
    float time;
  };
  std::vector<Call> calls;

  void DealDmg() { Note("DealDmg"); }
  void Footstep(const AnimationEvent& e) { Note("Footstep:" + e.stringParameter); }

  static const AnimationEventTable<EventRecorder>& AnimationEvents() {
    static const AnimationEventTable<EventRecorder> table{{"DealDmg", &EventRecorder::DealDmg},
                                                          {"Footstep", &EventRecorder::Footstep}};
    return table;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name;
    return n;
  }

 private:
  void Note(std::string name) { calls.push_back({std::move(name), Time::time}); }
};

}  // namespace hc::test
