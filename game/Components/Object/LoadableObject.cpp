#include "game/Components/Object/LoadableObject.h"

#include "engine/anim/Tween.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/BreakPieces.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc {

void LoadableObject::Describe(Fields<LoadableObject>& f) {
  f.Add("InUse", &LoadableObject::InUse)
      .Add("outline", &LoadableObject::outline)
      .Add("sizeType", &LoadableObject::sizeType)
      .Add("type", &LoadableObject::type)
      .Add("ballType", &LoadableObject::ballType)
      // Cached look-ups: a clone finds its own body and collider, not the original's.
      .Internal("_RigidBodyComponent", &LoadableObject::_RigidBodyComponent)
      .Internal("_collider", &LoadableObject::_collider);
}

void LoadableObject::Awake() {
  // The whole tree exists by now (a built scene or a clone wakes its objects at the end), so the
  // first child, when there is one, is the broken version.
  _isBreakable = transform()->childCount() > 0;
  if (!outline) outline = GetComponent<OutlineA>();
  // Taken once, so ResetScale brings back the scale the object woke with, whatever changed it
  // since.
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

void LoadableObject::OnEnable() {
  strings_.Enable(this, [this] { return LoadStrings(); });
}

void LoadableObject::OnDisable() { strings_.Disable(); }

Routine LoadableObject::LoadStrings() {
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) {
    // Kept for the end of the glide in ResetPosition, where it becomes the interact prompt; a
    // language change replaces it.
    gotItText = LocalizedStrings::GetLocalizedString(table, GotItKey);
  });
}

void LoadableObject::ActivateCollider(bool active) {
  for (Collider* c : GetComponents<Collider>()) c->SetEnabled(active);
}

void LoadableObject::Catch() {
  InUse = true;
  Rigidbody* body = RigidBodyComponent();
  // An object without a body still counts as in use, but its colliders stay on.
  if (!body) return;
  body->SetUseGravity(false);
  body->SetIsKinematic(true);
  ActivateCollider(false);
}

void LoadableObject::Release() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(ResetScale());
  ActivateCollider(true);
  if (Rigidbody* body = RigidBodyComponent()) {
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    // Discrete detection can miss thin colliders between two physics steps when a body moves fast.
    // IEStopDropChecking switches back to it when the window runs out.
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  }
  InUse = false;
}

Routine LoadableObject::ResetScale() {
  co_await WaitForFixedUpdate();
  transform()->SetLocalScale(defaultScale);
}

void LoadableObject::Drop(const Vector3& direction) {
  // Must come before the push: a kinematic body does not respond to an impulse.
  Release();
  if (Rigidbody* body = RigidBodyComponent()) {
    body->SetDrag(kThrownDrag);
    // The length of direction counts: a vector of length 2 pushes twice as hard as a unit vector.
    body->AddForce(direction * kThrowImpulse, ForceMode::Impulse);
  }
  dropChecking = true;
  // An inactive object (a letter already read) runs no routine: its flag stays set.
  if (gameObject()->activeInHierarchy()) corStopDropChecking = StartCoroutine(IEStopDropChecking());
}

Routine LoadableObject::IEStopDropChecking() {
  // Drop has already set dropChecking; were it still false, this loop would end at its first test.
  StartCoroutine(IECheckDoduzeNearWhileDrop());
  co_await WaitForSeconds(kWatchSeconds);
  dropChecking = false;
  if (Rigidbody* body = RigidBodyComponent())
    body->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
}

Routine LoadableObject::IECheckDoduzeNearWhileDrop() {
  // A throw that passes close to a calm Doduze angers her without touching her.
  while (dropChecking) {
    // Asked again each frame, because there may be no manager or no shown Doduze at that moment;
    // such a frame is skipped.
    const GameManager* game = GameManager::InstanceIfExists();
    Doduze* doduze = game ? game->ShownDoduze() : nullptr;
    if (doduze && !doduze->IsAngry() &&
        Vec3::Distance(doduze->transform()->position(), transform()->position()) <= kNearDoduze)
      doduze->Angry();
    co_await WaitForEndOfFrame();
  }
}

void LoadableObject::OnCollisionEnter(const Collision& collision) {
  if (!dropChecking || !collision.gameObject) return;
  static const int doduzeLayer = LayerMask::NameToLayer("Doduze");
  static const int thiefLayer = LayerMask::NameToLayer("Thief");
  const int layer = collision.gameObject->layer;
  if (layer == doduzeLayer || layer == thiefLayer) {
    // The object does not break on Doduze or a thief, and its body stays in continuous mode.
    StopCoroutine(corStopDropChecking);
    dropChecking = false;
    if (layer == doduzeLayer) {
      if (Doduze* doduze = collision.gameObject->GetComponent<Doduze>()) doduze->Angry();
      // Every hit on her counts, angry or not.
      if (QuestManager* quests = QuestManager::InstanceIfExists())
        quests->ReportQuestType(QuestType::ThrowAtDoduze);
    } else if (Thief* thief = collision.gameObject->GetComponent<Thief>()) {
      thief->ChasePlayer();
      thief->Hit(kThiefHitDelay);
    }
    return;
  }
  // A parrot never breaks, nor does a trap of the night (its children are its model and effect).
  if (transform()->childCount() > 0 && !collision.gameObject->CompareTag("Player") &&
      type != ObjectType::Parrot && type != ObjectType::SpecialObject) {
    Break();
  }
}

void LoadableObject::Break() {
  SoundManager::Instance()->PlaySoundFx(SoundNames::GlassBreak);
  gameObject()->SetActive(false);
  if (transform()->childCount() == 0) return;
  Transform* container = transform()->GetChild(0);
  // Detached before it is shown, since a child of an inactive object stays inactive itself. The
  // true keeps its world pose, so the pieces appear where the object was.
  container->SetParent(nullptr, true);
  container->gameObject()->SetActive(true);
  const Vector3 centre = container->position();
  int freed = 0;
  for (int i = 0; i < container->childCount(); ++i) {
    Transform* piece = container->GetChild(i);
    Vector3 away = piece->position() - centre;
    // A piece at the very centre has no direction to normalise; it gets zero here and only the
    // upward part of the push below.
    away = Vec3::Magnitude(away) < 1e-5f ? Vector3(0) : Vec3::Normalized(away);
    if (Rigidbody* body = piece->gameObject()->GetComponent<Rigidbody>()) {
      // Freed first, so that the impulse takes effect. The upward half is added to a unit vector:
      // a piece straight above the centre gets 1.5 times kPieceImpulse, one straight below gets
      // 0.5 downwards. Acting at the container's centre, the push can also make a piece spin.
      body->SetIsKinematic(false);
      body->AddForceAtPosition((away + Vec3::up * 0.5f) * kPieceImpulse, centre,
                               ForceMode::Impulse);
      ++freed;
    }
  }
  Log::Info("'", gameObject()->name, "' broke into ", freed, " pieces");
}

void LoadableObject::ResetPosition(Transform* carryTransform, bool doMove) {
  if (!carryTransform) return;
  Transform* t = transform();
  if (!doMove) {
    t->SetPositionAndRotation(carryTransform->position(), carryTransform->rotation());
    return;
  }
  Tween::Move(t, carryTransform->position(), kLetterGlideSeconds).SetEase(Ease::OutSine);
  // Both tweens last equally long, so one callback marks the end of the glide. It holds a Ref
  // because the object may be gone by then. Immediate placement returned earlier and shows no
  // prompt.
  Tween::Rotate(t, carryTransform->rotation(), kLetterGlideSeconds)
      .SetEase(Ease::OutSine)
      .OnComplete([self = Ref<LoadableObject>(this)] {
        // The letter is before the eyes: Interact now closes it.
        if (LoadableObject* lo = self.Get()) HoldObject::ShowInteract(lo->gotItText);
      });
}

}  // namespace hc
