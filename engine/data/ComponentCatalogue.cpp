/*
 * Finds component entries by registered name or by C++ type, through two maps of raw pointers into
 * one owning list. Registration ends in Insert, which also installs RemapClone as the clone hook;
 * RemapClone and CallMethod then reach a component's field table through its runtime type.
 */
#include "engine/data/ComponentCatalogue.h"

#include "engine/core/Check.h"

namespace hc {

ComponentCatalogue& ComponentCatalogue::Get() {
  static ComponentCatalogue catalogue;
  return catalogue;
}

// Each Entry has its own allocation, so the pointers in the maps stay valid while the vector
// grows; a replacement is written into the existing Entry, which keeps its address too.
ComponentCatalogue::Entry& ComponentCatalogue::Insert(Entry e) {
  // Every registration puts the tables in charge of re-pointing clones.
  SetCloneRemapHook(&ComponentCatalogue::RemapClone);
  Entry* existing = nullptr;
  if (auto it = byName_.find(e.name); it != byName_.end()) existing = it->second;
  if (auto it = byType_.find(e.type); !existing && it != byType_.end()) existing = it->second;
  if (existing) {
    // The old keys must go before the assignment, which overwrites the name and type needed to
    // find them.
    byName_.erase(existing->name);
    byType_.erase(existing->type);
    *existing = std::move(e);
  } else {
    entries_.push_back(std::make_unique<Entry>(std::move(e)));
    existing = entries_.back().get();
  }
  byName_[existing->name] = existing;
  byType_.insert_or_assign(existing->type, existing);
  return *existing;
}

const ComponentCatalogue::Entry* ComponentCatalogue::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentCatalogue::Entry* ComponentCatalogue::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The match is exact: a class derived from a registered one is not found unless it is registered
// itself.
const ComponentCatalogue::Entry* ComponentCatalogue::EntryOf(const Component& component) const {
  return Find(std::type_index(typeid(component)));
}

void ComponentCatalogue::RemapClone(const Component& original, Component& copy,
                                    const CloneMap& map) {
  if (const Entry* e = Get().EntryOf(copy))
    e->table.Clone(e->self(const_cast<Component&>(original)), e->self(copy), map);
}

bool CallMethod(Component& component, std::string_view method) {
  const auto* entry = ComponentCatalogue::Get().EntryOf(component);
  const MethodInfo* m = entry ? entry->table.FindMethod(method) : nullptr;
  HC_CHECK_V(m, false, entry ? entry->name : fields::TypeLabel(typeid(component)),
             " has no method '", method, "'");
  m->invoke(entry->self(component), nullptr);
  return true;
}

}  // namespace hc
