#include "game/Components/Object/ZudeRuzev/ZudeRuzevSpecialObject.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc {

void ZudeRuzevSpecialObject::Describe(Fields<ZudeRuzevSpecialObject>& f) {
  f.Add("rigidBody", &ZudeRuzevSpecialObject::rigidBody)
      .Add("effect", &ZudeRuzevSpecialObject::effect)
      .Add("type", &ZudeRuzevSpecialObject::type);
}

void ZudeRuzevSpecialObject::IsOwnedByWatchAds(bool value) {
  owned_ = value;
  if (value)
    if (ParticleSystem* fx = effect.Get()) fx->Stop();
}

void ZudeRuzevSpecialObject::OnEnable() {
  if (!owned_)
    if (ParticleSystem* fx = effect.Get()) fx->Play();
}

Rigidbody* ZudeRuzevSpecialObject::Body() {
  if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
  return rigidBody.Get();
}

void ZudeRuzevSpecialObject::OnCollisionEnter(const Collision& collision) {
  static const int thiefLayer = LayerMask::NameToLayer("Thief");
  if (!owned_ || !collision.gameObject || collision.gameObject->layer != thiefLayer) return;
  Thief* thief = collision.gameObject->GetComponent<Thief>();
  // A thief on the floor is left alone until it gets up.
  if (!thief || thief->IsFalling) return;
  switch (type) {
    case ZudeRuzevSpecialObjectType::Bowlingball:
      StrikeWithBall(*thief);
      break;
    case ZudeRuzevSpecialObjectType::Xe:
      // One ride at a time: a thief that runs into the car while it carries another is not taken.
      if (!carrying_) CarryAway(*thief);
      break;
    case ZudeRuzevSpecialObjectType::Cannon:
      break;
  }
}

void ZudeRuzevSpecialObject::StrikeWithBall(Thief& thief) {
  SoundManager::Instance()->PlaySoundFx(SoundNames::BowlingHit);
  thief.Fall(kFallSeconds, true);
  if (Rigidbody* body = Body()) {
    const float a = Random::Range(-kBallScatter, kBallScatter);
    const float b = Random::Range(-kBallScatter, kBallScatter);
    body->AddForce(Vec3::up * kBallHop + Vec3::right * a + Vec3::forward * b, ForceMode::Impulse);
  }
}

float ZudeRuzevSpecialObject::FreeDistanceAhead(const Thief* carried) const {
  const Transform* self = transform();
  const Transform* rider = carried ? carried->transform() : nullptr;
  // Arrows, trap spots and other triggers are no obstacle, nor is the car or the thief it takes.
  for (const RaycastHit& hit :
       Physics::RaycastAll(self->position(), self->forward(), Physics::kInfinity,
                           Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    const Transform* struck = hit.collider ? hit.collider->transform() : nullptr;
    if (!struck || struck->IsChildOf(self) || (rider && struck->IsChildOf(rider))) continue;
    return hit.distance;
  }
  return kCarryMax;  // nothing ahead at all: the open way is as long as the longest ride
}

void ZudeRuzevSpecialObject::CarryAway(Thief& thief) {
  thief.Fall(kFallSeconds, false);
  Transform* car = transform();
  car->SetRotation(Quat::Euler(0.f, Quat::EulerAngles(car->rotation()).y, 0.f));
  const float distance = Random::Range(0.f, std::min(FreeDistanceAhead(&thief), kCarryMax));
  Ref<Transform> parent(thief.transform()->parent());
  // After the ride the thief's physics is switched back on as it was: a thief that its agent walks
  // is kinematic, and a dynamic body would fight the agent at every step.
  const Rigidbody* body = thief.GetComponent<Rigidbody>();
  const bool physical = body && !body->isKinematic();
  thief.SetActiveGravity(false);
  thief.transform()->SetParent(car, true);
  carrying_ = true;
  Ref<ZudeRuzevSpecialObject> self(this);
  Ref<Thief> rider(&thief);
  Tween::Move(car, car->position() + car->forward() * distance, kCarrySeconds)
      .OnComplete([self, rider, parent, physical] {
        if (ZudeRuzevSpecialObject* trap = self.Get()) trap->carrying_ = false;
        Thief* t = rider.Get();
        if (!t) return;
        t->transform()->SetParent(parent.Get(), true);
        t->SetActiveGravity(physical);
      });
}

}  // namespace hc
