/*
 * Keeps each fish of a tank swimming in an endless chain of its own. Start launches one AutoMove
 * per fish; when the tween ends, its callback starts IEWait, which rests and calls AutoMove again.
 * The chains share only the box and the speed, and one ends when its fish or the tank is gone, or
 * the tank is inactive on arrival.
 */
#include "game/Components/Object/FishTank.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"

namespace hc {

void FishTank::Describe(Fields<FishTank>& f) {
  f.Add("boxCollider", &FishTank::boxCollider)
      .Add("listFish", &FishTank::listFish)
      .Add("fishSpeed", &FishTank::fishSpeed);
}

BoxCollider* FishTank::Box() {
  if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
  return boxCollider.Get();
}

void FishTank::Start() {
  if (fishSpeed <= 0.f) {
    Log::Warning("FishTank on '", gameObject()->name, "': fishSpeed ", fishSpeed,
                 " would never arrive; using 0.2");
    fishSpeed = 0.2f;
  }
  for (const Ref<Transform>& fish : listFish) AutoMove(fish.Get());
}

Vector3 FishTank::RandomPoint() {
  const BoxCollider* box = Box();
  if (!box) return transform()->position();
  const Transform* tank = box->transform();
  // The box's half size in metres on each of its own axes, less the margin (never below zero: a
  // box thinner than two margins keeps its fish on the middle plane).
  const Vector3 half = box->size() * tank->lossyScale() * 0.5f;
  // The absolute value allows for a mirrored, negative scale. A 2 m side gives half 1 and reach
  // 0.9.
  const Vector3 reach(std::max(0.f, std::abs(half.x) - kFaceMargin),
                      std::max(0.f, std::abs(half.y) - kFaceMargin),
                      std::max(0.f, std::abs(half.z) - kFaceMargin));
  const Vector3 offset(Random::Range(-1.f, 1.f) * reach.x, Random::Range(-1.f, 1.f) * reach.y,
                       Random::Range(-1.f, 1.f) * reach.z);
  return tank->position() + tank->rotation() * offset;
}

void FishTank::AutoMove(Transform* tf) {
  if (!tf) return;
  const Vector3 point = RandomPoint();
  const Vector3 way = point - tf->position();
  const float distance = Vec3::Magnitude(way);
  // A fish already at its point has no direction to face, so it keeps its rotation.
  if (distance > 1e-4f) tf->SetRotation(Quat::LookRotation(way, Vec3::up));
  Ref<FishTank> self(this);
  Ref<Transform> fish(tf);
  // Dividing by speed keeps the pace even: 0.6 m at 0.2 m/s takes 3 s.
  Tween::Move(tf, point, distance / fishSpeed).OnComplete([self, fish] {
    FishTank* tank = self.Get();
    if (tank && fish && tank->gameObject()->activeInHierarchy())
      tank->StartCoroutine(tank->IEWait(fish.Get()));
  });
}

Routine FishTank::IEWait(Transform* tf) {
  // The fish may be destroyed during the rest; AutoMove then gets null and returns.
  Ref<Transform> fish(tf);
  co_await WaitForSeconds(Random::Range(0.f, kMaxRest));
  AutoMove(fish.Get());
}

}  // namespace hc
