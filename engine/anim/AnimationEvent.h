#pragma once
// Animation events: a clip names a method at a time ("DealDmg" at 0.6 s of Doduze's attack) and
// the animator calls it on the components of its own game object.
//
// A component takes events by deriving from AnimationEventReceiver and answering the names it
// knows, most simply through a table of its methods (member pointers, so a cloned object's copy
// answers for itself):
//
//   class DoduzeAnimationEvent : public MonoBehaviour, public AnimationEventReceiver {
//    public:
//     void DealDmg() { OnDealDmg.Invoke(); }
//     bool ReceiveAnimationEvent(const AnimationEvent& e) override {
//       static const AnimationEventTable<DoduzeAnimationEvent> table{
//           {"WorkActionStop", &DoduzeAnimationEvent::WorkActionStop},
//           {"DealDmg", &DoduzeAnimationEvent::DealDmg}};
//       return table.Dispatch(*this, e);
//     }
//   };
//
// A scene builder that only wants to hang callbacks on names uses AnimationEventRelay instead.
// Every receiver on the object gets the event; one that is disabled gets it too (a clip's event
// belongs to the model, not to whether a script is switched on). An event nobody answers logs one
// warning per animator and name; `housecat --check-data` reports it as an error before play, for
// the animators that scene and template files build.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace hc {

struct AnimationEvent {
  float time = 0.f;  // seconds into the clip
  std::string functionName;
  // Optional arguments from the data file, for methods that take the event.
  std::string stringParameter;
  float floatParameter = 0.f;
  int intParameter = 0;
};

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // True when this receiver has a method of that name (and called it).
  virtual bool ReceiveAnimationEvent(const AnimationEvent& event) = 0;
  // True when an event of that name would reach one of its methods (nothing is called).
  virtual bool Answers(std::string_view name) const = 0;
};

// Names → methods of T, taking nothing or the event.
template <typename T>
class AnimationEventTable {
 public:
  using Plain = void (T::*)();
  using WithEvent = void (T::*)(const AnimationEvent&);
  struct Entry {
    Entry(std::string_view n, Plain m) : name(n), method(m) {}
    Entry(std::string_view n, WithEvent m) : name(n), method(m) {}
    std::string name;
    std::variant<Plain, WithEvent> method;
  };

  AnimationEventTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  bool Dispatch(T& self, const AnimationEvent& event) const {
    for (const Entry& e : entries_) {
      if (e.name != event.functionName) continue;
      if (auto* plain = std::get_if<Plain>(&e.method))
        (self.**plain)();
      else
        (self.*std::get<WithEvent>(e.method))(event);
      return true;
    }
    return false;
  }

  bool Answers(std::string_view name) const {
    for (const Entry& e : entries_)
      if (e.name == name) return true;
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

// A receiver whose events are the table T::AnimationEvents() returns.
template <typename T>
class AnimationEventTableReceiver : public AnimationEventReceiver {
 public:
  bool ReceiveAnimationEvent(const AnimationEvent& event) final {
    return T::AnimationEvents().Dispatch(static_cast<T&>(*this), event);
  }
  bool Answers(std::string_view name) const final { return T::AnimationEvents().Answers(name); }
};

// Callbacks hung on event names from outside (scene wiring, tools, tests).
class AnimationEventRelay final : public Component, public AnimationEventReceiver {
 public:
  // The event called `name` invokes `listeners`; several names may share one method.
  Event<const AnimationEvent&>& On(std::string_view name);
  bool ReceiveAnimationEvent(const AnimationEvent& event) override;
  bool Answers(std::string_view name) const override;

 private:
  std::vector<std::pair<std::string, Event<const AnimationEvent&>>> events_;
};

}  // namespace hc
