/*
 * Hands out and checks the ids that let weak handles notice a destroyed object. Constructors
 * register the object in a process-wide slot table, the destructor frees its slot for reuse, and
 * Resolve compares generations to tell the present occupant from an earlier one. Nothing here
 * locks the table.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace hc {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used, so index 0 means "none"
  return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
  static std::vector<uint32_t> freeList;
  return freeList;
}

ObjectId ObjectTable::Register(Object* object) {
  auto& slots = Slots();
  auto& freeList = FreeList();
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& s = slots[id.index];
  // A stale id must not free a slot that now belongs to another object.
  if (s.generation != id.generation) return;
  s.object = nullptr;
  // Freeing slot 5 at generation 1 makes its next id {5, 2}, so {5, 1} resolves to null.
  // Generation 0 means no object and is skipped on wraparound.
  if (++s.generation == 0) s.generation = 1;
  FreeList().push_back(id.index);
}

Object* ObjectTable::Resolve(ObjectId id) {
  if (id.generation == 0) return nullptr;
  auto& slots = Slots();
  if (id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

Object::Object() : id_(ObjectTable::Register(this)) {}
Object::Object(std::string n) : name(std::move(n)), id_(ObjectTable::Register(this)) {}
Object::Object(const Object& other) : name(other.name), id_(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Unregister(id_); }

}  // namespace hc
