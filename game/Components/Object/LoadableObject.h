#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Outline/OutlineA.h"

namespace hc {

class Rigidbody;
class Collider;
struct Collision;

// What a household object is. One bit per kind, so a quest's highlight mask can name several;
// `None` is 1, and no kind is 0.
enum class ObjectType : uint32_t {
  None = 1u << 0,
  Object = 1u << 1,
  Letter = 1u << 2,
  ChristmasGift = 1u << 3,
  Pot = 1u << 4,
  Vase = 1u << 5,
  Statue = 1u << 6,
  Plate = 1u << 7,
  Bowl = 1u << 8,
  Key = 1u << 9,
  Balloon = 1u << 10,
  Bottle = 1u << 11,
  Book = 1u << 12,
  Fish = 1u << 13,
  Piggy = 1u << 14,
  TV = 1u << 15,
  CatBed = 1u << 16,
  Chest = 1u << 17,
  WaterFilter = 1u << 18,
  Parrot = 1u << 19,
  Cage = 1u << 20,
  MiniGame = 1u << 21,
  Pickable = 1u << 22,
  SpecialObject = 1u << 23,
};

// How the cat carries an object: Normal small at the normal carry point, Big smaller at the big
// one, Letter brought before the camera to be read.
enum class SizeObjectType : int32_t { Normal = 0, Big = 1, Letter = 2 };

// Which ball an object is, for the football goal's and the basketball hoop's trigger volumes.
enum class BallType : int32_t { None = 0, Football = 1, Basketball = 2 };

// A mask of object kinds: an object lies within the mask when it has no bit outside it.
using ObjectTypeMask = uint32_t;
constexpr ObjectTypeMask Mask(ObjectType t) { return static_cast<ObjectTypeMask>(t); }
constexpr bool IsWithin(ObjectType t, ObjectTypeMask mask) { return (Mask(t) & ~mask) == 0; }

// The names the data files use; a mask is written as a list of them (["Vase", "Plate"]).
template <>
struct EnumNames<ObjectType> {
  static constexpr const char* name = "ObjectType";
  static constexpr bool flags = true;
  static constexpr EnumEntry<ObjectType> table[] = {
      {ObjectType::None, "None"},
      {ObjectType::Object, "Object"},
      {ObjectType::Letter, "Letter"},
      {ObjectType::ChristmasGift, "ChristmasGift"},
      {ObjectType::Pot, "Pot"},
      {ObjectType::Vase, "Vase"},
      {ObjectType::Statue, "Statue"},
      {ObjectType::Plate, "Plate"},
      {ObjectType::Bowl, "Bowl"},
      {ObjectType::Key, "Key"},
      {ObjectType::Balloon, "Balloon"},
      {ObjectType::Bottle, "Bottle"},
      {ObjectType::Book, "Book"},
      {ObjectType::Fish, "Fish"},
      {ObjectType::Piggy, "Piggy"},
      {ObjectType::TV, "TV"},
      {ObjectType::CatBed, "CatBed"},
      {ObjectType::Chest, "Chest"},
      {ObjectType::WaterFilter, "WaterFilter"},
      {ObjectType::Parrot, "Parrot"},
      {ObjectType::Cage, "Cage"},
      {ObjectType::MiniGame, "MiniGame"},
      {ObjectType::Pickable, "Pickable"},
      {ObjectType::SpecialObject, "SpecialObject"},
  };
};
template <>
struct EnumNames<SizeObjectType> {
  static constexpr const char* name = "SizeObjectType";
  static constexpr EnumEntry<SizeObjectType> table[] = {{SizeObjectType::Normal, "Normal"},
                                                        {SizeObjectType::Big, "Big"},
                                                        {SizeObjectType::Letter, "Letter"}};
};
template <>
struct EnumNames<BallType> {
  static constexpr const char* name = "BallType";
  static constexpr EnumEntry<BallType> table[] = {{BallType::None, "None"},
                                                  {BallType::Football, "Football"},
                                                  {BallType::Basketball, "Basketball"}};
};

// The name of a kind, size or ball ("" for a value outside its table), for log lines.
template <typename E>
const char* NameOf(E value) {
  for (const auto& e : EnumNames<E>::table)
    if (e.value == value) return e.name;
  return "";
}

// A household object the cat can aim at: what it is, how it is carried, which ball it is. It
// switches its body between held and free, throws itself, watches the 3 s after a throw for what
// it hits, and breaks into the pieces its first child holds.
class LoadableObject : public MonoBehaviour {
 public:
  static constexpr float kThrowImpulse = 8.f;  // N·s along the throw's unit direction
  static constexpr float kThrownDrag = 0.5f;   // linear drag once thrown
  static constexpr float kWatchSeconds = 3.f;  // game time after a throw that a hit counts
  static constexpr float kPieceImpulse = 2.f;  // N·s that pushes each piece apart
  static constexpr float kLetterGlideSeconds = 0.7f;
  static constexpr float kNearDoduze = 3.f;     // metres: a throw this close to her angers her
  static constexpr float kThiefHitDelay = 2.f;  // seconds a struck thief stands before it chases
  static constexpr const char* GotItKey = "Got it";

  bool InUse = false;     // held by the cat; held objects are not targeted
  Ref<OutlineA> outline;  // found on the object when it is created
  SizeObjectType sizeType = SizeObjectType::Normal;
  ObjectType type = ObjectType::Object;
  BallType ballType = BallType::None;
  bool dropChecking = false;      // inside the 3 s watch window after a throw
  Coroutine corStopDropChecking;  // the running watch routine, to stop it early
  std::string gotItText;          // the letter's "Got it" label, in the current language

  static void Describe(Fields<LoadableObject>& f);

  // Recorded when the object is created: whether it has a broken version (its first child), the
  // outline on it, and the local scale the carry shrinks from.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;

  bool IsBreakable() const { return _isBreakable; }
  const Vector3& DefaultScale() const { return defaultScale; }
  // Looked up on first use and kept.
  Rigidbody* RigidBodyComponent();
  Collider* GetCollider();

  // Held: kinematic, no gravity, colliders off. Without a body only InUse changes.
  void Catch();
  // Free again: dynamic with gravity and continuous collision, colliders on, and the carry's
  // shrink undone at the next physics step (not on an inactive object: no routine can run).
  void Release();
  // Release and throw along a unit direction, opening the watch window.
  void Drop(const Vector3& direction);
  // Snaps to the carry point, or (letters) glides there over 0.7 s.
  void ResetPosition(Transform* carryTransform, bool doMove);
  // Hides the object and frees its pieces, pushed apart from the container's centre.
  void Break();
  void ActivateCollider(bool active);

  Routine ResetScale();
  Routine IEStopDropChecking();
  Routine IECheckDoduzeNearWhileDrop();

 private:
  Routine LoadStrings();

  bool _isBreakable = false;
  Vector3 defaultScale{1};
  Ref<Rigidbody> _RigidBodyComponent;
  Ref<Collider> _collider;
  LocalizedStrings strings_;
};

}  // namespace hc
