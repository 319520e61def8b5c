#include "game/Components/Object/LoadableObject.h"

#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Components/Object/BreakPieces.h"

namespace hc {

namespace {

constexpr std::pair<ObjectType, const char*> kObjectTypes[] = {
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
constexpr std::pair<SizeObjectType, const char*> kSizeTypes[] = {
    {SizeObjectType::Normal, "Normal"},
    {SizeObjectType::Big, "Big"},
    {SizeObjectType::Letter, "Letter"},
};
constexpr std::pair<BallType, const char*> kBallTypes[] = {
    {BallType::None, "None"},
    {BallType::Football, "Football"},
    {BallType::Basketball, "Basketball"},
};

template <typename E, size_t N>
const char* NameOf(const std::pair<E, const char*> (&table)[N], E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "";
}

template <typename E, size_t N>
std::optional<E> ValueOf(const std::pair<E, const char*> (&table)[N], std::string_view name) {
  for (const auto& [v, n] : table)
    if (name == n) return v;
  return std::nullopt;
}

}  // namespace

const char* ObjectTypeName(ObjectType t) { return NameOf(kObjectTypes, t); }
std::optional<ObjectType> ParseObjectType(std::string_view name) {
  return ValueOf(kObjectTypes, name);
}
const char* SizeObjectTypeName(SizeObjectType t) { return NameOf(kSizeTypes, t); }
std::optional<SizeObjectType> ParseSizeObjectType(std::string_view name) {
  return ValueOf(kSizeTypes, name);
}
const char* BallTypeName(BallType t) { return NameOf(kBallTypes, t); }
std::optional<BallType> ParseBallType(std::string_view name) { return ValueOf(kBallTypes, name); }

std::optional<ObjectTypeMask> ParseObjectTypeMask(std::string_view names) {
  ObjectTypeMask mask = 0;
  while (true) {
    const size_t bar = names.find('|');
    std::string_view name = names.substr(0, bar);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const auto type = ParseObjectType(name);
    if (!type) return std::nullopt;
    mask |= Mask(*type);
    if (bar == std::string_view::npos) return mask;
    names.remove_prefix(bar + 1);
  }
}

std::string ObjectTypeMaskName(ObjectTypeMask mask) {
  std::string out;
  for (const auto& [type, name] : kObjectTypes) {
    if ((mask & Mask(type)) == 0) continue;
    if (!out.empty()) out += '|';
    out += name;
  }
  return out;
}

void LoadableObject::Awake() {
  // The whole tree exists by now (a built scene or a clone wakes its objects at the end), so the
  // first child, when there is one, is the broken version.
  _isBreakable = transform()->childCount() > 0;
  outline = GetComponent<OutlineA>();
  defaultScale = transform()->localScale();
  if (_isBreakable)
    if (auto* pieces = transform()->GetChild(0)->gameObject()->GetComponent<BreakPieces>())
      pieces->Build();
}

Rigidbody* LoadableObject::RigidBodyComponent() {
  if (!_RigidBodyComponent) _RigidBodyComponent = GetComponent<Rigidbody>();
  return _RigidBodyComponent.Get();
}

Collider* LoadableObject::GetCollider() {
  if (!_collider) _collider = GetComponent<Collider>();
  return _collider.Get();
}

}  // namespace hc
