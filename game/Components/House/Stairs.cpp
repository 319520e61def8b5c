#include "game/Components/House/Stairs.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/CompositeModel.h"
#include "engine/render/MeshRenderer.h"

namespace hc {
namespace {

constexpr const char* kBuilt = "Built";
constexpr float kSlopeThickness = 0.04f;
constexpr float kStringerWidth = 0.04f;

}  // namespace

void Stairs::Describe(Fields<Stairs>& f) {
  f.Add("steps", &Stairs::steps)
      .Min(1)
      .Add("rise", &Stairs::rise)
      .Add("run", &Stairs::run)
      .Add("width", &Stairs::width)
      .Add("material", &Stairs::material)
      .Add("sideMaterial", &Stairs::sideMaterial);
}

void Stairs::Awake() {
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (t->GetChild(i)->gameObject()->name == kBuilt) return;
  Build();
}

bool Stairs::Build() {
  if (steps < 1 || !(rise > 0) || !(run > 0) || !(width > 0)) {
    Log::Error("Stairs '", gameObject()->name, "': ", steps, " steps of ", rise, " m rise, ", run,
               " m run and ", width, " m width make no flight; the stairs are left out");
    return false;
  }
  Transform* root = GameObject::Create(kBuilt, transform())->transform();
  for (int i = 1; i <= steps; ++i) {
    const float top = rise * static_cast<float>(i);
    GameObject* step =
        CreatePrimitive(PrimitiveType::Cube, "Step " + std::to_string(i), root, material);
    step->transform()->SetLocalPosition({0, top * 0.5f, run * (static_cast<float>(i) - 0.5f)});
    step->transform()->SetLocalScale({width, top, run});
    // Solid, so nothing passes through the flight; the slope above is what is walked on.
    step->AddComponent<BoxCollider>();
  }
  // The walking line runs through every nosing (the front edge of each tread), from the floor one
  // run before the first riser to the top tread's nosing, then the top tread itself is level.
  const Vector3 low{0, 0, -run};
  const Vector3 high{0, totalRise(), totalRun() - run};
  const Vector3 line = high - low;
  const float length = Vec3::Magnitude(line);
  const Quaternion tilt = Quat::LookRotation(line);
  const Vector3 normal = tilt * Vec3::up;
  GameObject* slope = GameObject::Create("Slope", root);
  slope->transform()->SetLocalPosition((low + high) * 0.5f - normal * (kSlopeThickness * 0.5f));
  slope->transform()->SetLocalRotation(tilt);
  slope->AddComponent<BoxCollider>(Vector3(width, kSlopeThickness, length));
  slope->AddComponent<NavMeshSource>();
  GameObject* tread = GameObject::Create("Top Tread", root);
  tread->transform()->SetLocalPosition(
      {0, totalRise() - kSlopeThickness * 0.5f, totalRun() - run * 0.5f});
  tread->AddComponent<BoxCollider>(Vector3(width, kSlopeThickness, run));
  tread->AddComponent<NavMeshSource>();

  if (sideMaterial) {
    // Boards along both sides, following the slope, a little above it.
    for (float side : {-1.f, 1.f}) {
      GameObject* s = CreatePrimitive(PrimitiveType::Cube, side < 0 ? "Stringer L" : "Stringer R",
                                      root, sideMaterial);
      s->transform()->SetLocalPosition((low + high) * 0.5f +
                                       Vector3(side * (width + kStringerWidth) * 0.5f, 0, 0));
      s->transform()->SetLocalRotation(tilt);
      s->transform()->SetLocalScale({kStringerWidth, 0.3f, length});
    }
  }
  return true;
}

}  // namespace hc
