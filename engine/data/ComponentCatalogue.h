#pragma once
// The one catalogue of components that scene files name: for each, its name, how to add one to
// an object, its field table and how Instantiate copies it. The engine's components are
// registered by RegisterEngineComponents (engine/scene/EngineComponents.h), the game's by
// RegisterGameComponents (game/GameComponents.h).

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/Fields.h"

namespace hc {

class ComponentCatalogue {
 public:
  struct Entry {
    std::string name;
    std::type_index type = typeid(void);
    FieldTable table;
    // Adds a fresh one to `object` (null, with an error line, when the object cannot take it).
    Component* (*add)(GameObject& object) = nullptr;
    // The first component of this type on `object`, or null.
    Component* (*find)(const GameObject& object) = nullptr;
    // Instantiate's copy.
    std::unique_ptr<Component> (*clone)(const Component& source) = nullptr;
    // The exact-typed pointer the table's accessors take.
    void* (*self)(Component& component) = nullptr;
  };

  static ComponentCatalogue& Get();

  // Registers T under `name` with the table of T::Describe (an empty one for a type without).
  // A second registration of a name or a type replaces the first.
  template <typename T>
  Entry& Register(std::string name) {
    Entry e;
    e.name = std::move(name);
    e.type = std::type_index(typeid(T));
    if constexpr (requires(Fields<T> & f) { T::Describe(f); }) {
      Fields<T> f(e.table);
      T::Describe(f);
    }
    if constexpr (std::is_same_v<T, Transform>)
      e.add = [](GameObject& g) -> Component* { return g.transform(); };
    else
      e.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
    e.find = [](const GameObject& g) -> Component* {
      return PickFromObject<T>(const_cast<GameObject&>(g));
    };
    e.clone = &detail::CloneComponent<T>;
    e.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    return Insert(std::move(e));
  }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  // The entry of this component's own (most derived) type.
  const Entry* EntryOf(const Component& component) const;
  const std::vector<std::unique_ptr<Entry>>& entries() const { return entries_; }

  // Carries the references and data-wired events of the table over to a clone, re-pointed
  // (Instantiate's hook).
  static void RemapClone(const Component& original, Component& copy, const CloneMap& map);

 private:
  Entry& Insert(Entry e);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, Entry*> byName_;
  std::unordered_map<std::type_index, Entry*> byType_;
};

// Calls a method from a component's table by name ("press the button at this path" in tests and
// tools); false, with an error line, when the component has no such method.
bool CallMethod(Component& component, std::string_view method);

}  // namespace hc
