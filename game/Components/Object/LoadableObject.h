#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "game/Outline/OutlineA.h"

namespace hc {

class Rigidbody;
class Collider;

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

// The name tables the data files use ("Vase", "Big", "Football"). Parsing is exact: a misspelt
// name gives nothing, and the caller reports it.
const char* ObjectTypeName(ObjectType t);
std::optional<ObjectType> ParseObjectType(std::string_view name);
const char* SizeObjectTypeName(SizeObjectType t);
std::optional<SizeObjectType> ParseSizeObjectType(std::string_view name);
const char* BallTypeName(BallType t);
std::optional<BallType> ParseBallType(std::string_view name);
// A mask written as names joined by '|' ("Vase|Plate|Bowl"); nothing when any name is unknown or
// the text is empty.
std::optional<ObjectTypeMask> ParseObjectTypeMask(std::string_view names);
// The mask as names in bit order, joined by '|'; bits outside the table are left out.
std::string ObjectTypeMaskName(ObjectTypeMask mask);

// A household object the cat can aim at: what it is, how it is carried, which ball it is. The
// catch, the throw and the break come with the cat's actions; here is the object's data and what
// it records when it is created.
class LoadableObject : public MonoBehaviour {
 public:
  bool InUse = false;     // held by the cat; held objects are not targeted
  Ref<OutlineA> outline;  // found on the object when it is created
  SizeObjectType sizeType = SizeObjectType::Normal;
  ObjectType type = ObjectType::Object;
  BallType ballType = BallType::None;
  bool dropChecking = false;      // inside the 3 s watch window after a throw
  Coroutine corStopDropChecking;  // the running watch routine, to stop it early
  std::string gotItText;

  template <typename F>
  static void Describe(F& f) {
    f.Add("InUse", &LoadableObject::InUse)
        .Add("outline", &LoadableObject::outline)
        .Add("sizeType", &LoadableObject::sizeType)
        .Add("type", &LoadableObject::type)
        .Add("ballType", &LoadableObject::ballType);
  }

  // Recorded when the object is created: whether it has a broken version (its first child), the
  // outline on it, and the local scale the carry shrinks from.
  void Awake() override;

  bool IsBreakable() const { return _isBreakable; }
  const Vector3& DefaultScale() const { return defaultScale; }
  // Looked up on first use and kept.
  Rigidbody* RigidBodyComponent();
  Collider* GetCollider();

 private:
  bool _isBreakable = false;
  Vector3 defaultScale{1};
  Ref<Rigidbody> _RigidBodyComponent;
  Ref<Collider> _collider;
};

}  // namespace hc
