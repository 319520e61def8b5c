#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace hc {

class Object;

// A generation-checked id: a slot in the object table plus the generation the slot had when the
// object was made. Once the object is gone the slot's generation moves on and the id reads as null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = no object
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectTable {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id);

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  // A copy is a new object with a new id (templates are cloned this way).
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }

  std::string name;

  // Destroys a game object (with its children) or a component at the end of the frame, or once
  // `delay` seconds of game time have passed. Refs to it read as null from then on.
  static void Destroy(Object* object, float delay = 0.f);
  // At once, hooks included. For the engine's own teardown and tools; game code uses Destroy.
  static void DestroyImmediate(Object* object);

 private:
  ObjectId id_;
};

// The same as Object::Destroy, for code outside components.
inline void Destroy(Object* object, float delay = 0.f) { Object::Destroy(object, delay); }

// A weak handle to an object: reads as null once the target is destroyed (at the end of the frame
// in which Destroy was called), never dangles.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const {
    Object* o = ObjectTable::Resolve(id_);
    // The id was taken from a T, so the object behind a live id is that T.
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
};

}  // namespace hc
