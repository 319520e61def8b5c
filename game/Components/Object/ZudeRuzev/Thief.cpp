/*
 * Drives a burglar through fetching an item, carrying it to the door and reacting to the cat's
 * defences. The flags `chasingPlayer`, `IsMovingToStuff` and `IsMovingToDoor` hold its intent;
 * GetTarget turns them into a position and speed, MoveToTarget sets the agent off, and Update
 * watches for arrival. IERetarget renews the route and its arrows while the agent moves. Reactions
 * first call StopAction, which ends the running coroutines, and then start a timed one that sets
 * the thief going again.
 */
#include "game/Components/Object/ZudeRuzev/Thief.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Player/Player.h"
#include "game/Core/ItemPoolManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc {
namespace {

// The thief's animator parameters.
constexpr const char* kFall = "Fall";
constexpr const char* kFallBack = "FallBack";
constexpr const char* kHit = "Hit";
constexpr const char* kAttack = "Attack";
constexpr const char* kBurn = "Burn";
constexpr const char* kBee = "Bee";
constexpr const char* kShock = "Shock";
constexpr const char* kGrab = "Grab";

void PlaySound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFx(name);
}

// Height is left out, so an item 1.5 m up, 0.3 m along x and 0.4 m along z is 0.5 m away.
float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

void Thief::Describe(Fields<Thief>& f) {
  f.Add("rigidBody", &Thief::rigidBody)
      .Add("collider", &Thief::collider)
      .Add("navMeshAgent", &Thief::navMeshAgent)
      .Add("navPathArrowGen", &Thief::navPathArrowGen)
      .Add("grabPos", &Thief::grabPos)
      .Add("angryTag", &Thief::angryTag)
      .Add("animator", &Thief::animator)
      .Add("beeEffect", &Thief::beeEffect)
      .Add("fireEffect", &Thief::fireEffect)
      .Add("lightningEffect", &Thief::lightningEffect)
      .Add("speed", &Thief::speed)
      .Min(0)
      .Add("chaseSpeed", &Thief::chaseSpeed)
      .Min(0)
      .Add("arrowDistance", &Thief::arrowDistance)
      .Min(kShortestArrowDistance)
      .Add("isFat", &Thief::isFat)
      .Method("ChasePlayer", &Thief::ChasePlayer)
      .Method("StopAction", &Thief::StopAction)
      .Method("ResetThief", &Thief::ResetThief);
}

void Thief::Awake() {
  // The spot where the scene places the thief serves as the door, so it must be read before the
  // thief first moves. Deliveries and ResetThief both return to it.
  startPos = transform()->position();
  if (!navMeshAgent) navMeshAgent = GetComponent<NavMeshAgent>();
  if (!collider) collider = GetComponent<Collider>();
  if (!animator) animator = GetComponentInChildren<Animator>();
}

// Null without a game manager or a player, so callers test the result.
Player* Thief::Cat() const {
  GameManager* game = GameManager::InstanceIfExists();
  return game ? game->player.Get() : nullptr;
}

Rigidbody* Thief::Body() {
  if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
  return rigidBody.Get();
}

void Thief::Trigger(const char* name) {
  if (Animator* anim = animator.Get()) anim->SetTrigger(name);
}

void Thief::SetGrab(bool carrying) {
  if (Animator* anim = animator.Get()) anim->SetBool(kGrab, carrying);
}

void Thief::SetAngry(bool angry) {
  if (GameObject* tag = angryTag.Get()) tag->SetActive(angry);
}

void Thief::Grunt(bool fall) {
  if (fall)
    PlaySound(isFat ? SoundNames::RobberFatFall : SoundNames::RobberSlimFall);
  else
    PlaySound(isFat ? SoundNames::RobberFatHit : SoundNames::RobberSlimHit);
}

void Thief::StopEffects() {
  for (const Ref<ParticleSystem>* effect : {&beeEffect, &fireEffect, &lightningEffect})
    if (ParticleSystem* p = effect->Get()) p->Stop();
}

// ---- Goal, path and arrows --------------------------------------------------------------------

void Thief::SetTarget(Stuff* target) {
  targetStuff = target;
  IsMovingToStuff = true;
  MoveToTarget();
}

void Thief::GetTarget() {
  NavMeshAgent* agent = navMeshAgent.Get();
  const Stuff* stuff = targetStuff.Get();
  // The speed is set along with the goal because one agent serves both walking and chasing. If the
  // cat or the item is gone and no other branch applies, `targetPos` keeps its last value.
  if (chasingPlayer) {
    if (const Player* cat = Cat()) targetPos = cat->transform()->position();
    if (agent) agent->speed = chaseSpeed;
  } else if (IsMovingToStuff && stuff) {
    targetPos = stuff->transform()->position();
    if (agent) agent->speed = speed;
  } else if (IsMovingToDoor) {
    targetPos = startPos;
    if (agent) agent->speed = speed;
  }
}

void Thief::MoveToTarget() {
  GetTarget();
  NavMeshAgent* agent = navMeshAgent.Get();
  HC_CHECK(agent, gameObject()->name, " has no navigation agent");
  agent->isStopped = false;
  // CalculatePath sets the destination again when it finds a route. This first call gives the
  // agent a goal even if it finds none.
  agent->SetDestination(targetPos);
  CalculatePath();
  // One refresh routine per thief: a restart replaces the running one.
  if (corRetarget) StopCoroutine(corRetarget);
  corRetarget = StartCoroutine(IERetarget());
}

Routine Thief::IERetarget() {
  for (;;) {
    NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || agent->isStopped) break;
    co_await WaitForSeconds(kRetargetSeconds);
    agent = navMeshAgent.Get();
    // The agent may have been stopped or lost during the wait, so it is fetched and tested again
    // before the route is renewed.
    if (!agent || agent->isStopped) break;
    CalculatePath();
  }
  corRetarget = {};
}

void Thief::CalculatePath() {
  GetTarget();
  // The old arrows go before the search, so a failed search leaves no trail to an outdated goal.
  ClearArrows();
  NavMeshAgent* agent = navMeshAgent.Get();
  const Vector3 from = transform()->position();
  if (NavMesh::CalculatePath(from, targetPos, NavMesh::AllAreas, path_)) {
    if (agent) agent->SetDestination(targetPos);
  } else {
    // A goal off the mesh (an item on a shelf): the mesh under it at the thief's own height.
    NavMeshHit hit;
    // `targetPos` keeps the item's own position even when the agent is sent to the mesh below it,
    // so Update still measures arrival to the item. If this search fails too, the agent keeps the
    // destination it had.
    if (!NavMesh::SamplePosition(Vector3(targetPos.x, from.y, targetPos.z), hit, kNoPathSearch,
                                 NavMesh::AllAreas))
      return;
    if (!NavMesh::CalculatePath(from, hit.position, NavMesh::AllAreas, path_)) return;
    if (agent) agent->SetDestination(hit.position);
  }
  LayArrows(path_);
}

void Thief::LayArrows(const NavMeshPath& path) {
  ItemPoolManager* pool = navPathArrowGen.Get();
  if (!pool || arrowDistance <= 0.f) return;
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vector3 start = path.corners[i], end = path.corners[i + 1];
    const float length = Vec3::Distance(start, end);
    // Two corners in the same place would make the division for `dir` a division by zero.
    if (length < kShortestLeg) continue;
    const Vector3 dir = (end - start) / length;
    const int n = static_cast<int>(std::floor(length / arrowDistance));
    // Arrows stand between the corners, not on them. A 1 m leg at 0.3 m spacing gives n = 3 and
    // arrows at 0.3 and 0.6 m; a leg shorter than two spacings gets none. Each arrow therefore
    // stays at least about one spacing from `end`, and its look direction is never zero.
    for (int j = 1; j < n; ++j) {
      ItemPool* arrow = pool->GetInstance(nullptr);
      // When the pool has no arrow to give, the trail simply ends here until the next refresh.
      if (!arrow) return;
      const Vector3 at = start + dir * (static_cast<float>(j) * arrowDistance);
      arrow->transform()->SetPosition(at);
      arrow->transform()->SetRotation(Quat::LookRotation(end - at, Vec3::up));
      listArrow.emplace_back(arrow);
    }
  }
}

void Thief::ClearArrows() {
  for (const Ref<ItemPool>& ref : listArrow)
    if (ItemPool* arrow = ref.Get()) arrow->ReturnToPool();
  listArrow.clear();
}

// ---- Each frame -------------------------------------------------------------------------------

void Thief::Update() {
  NavMeshAgent* agent = navMeshAgent.Get();
  // A stopped agent skips all checks, which covers the pause after a blow, a stun and the wait for
  // a first item.
  if (!agent || !agent->enabled() || agent->isStopped || agent->pathPending()) return;
  const Vector3 here = transform()->position();
  if (chasingPlayer) {
    const Player* cat = Cat();
    if (!cat) return;
    const float d = Vec3::Distance(here, cat->transform()->position());
    // The limits are tested each frame, so a chase begun with the cat 4 m away ends at the next
    // check. The thief then goes back to the item or the door, as its other flags say.
    if (d >= kGiveUpDistance) {
      chasingPlayer = false;
      agent->isStopped = false;
      MoveToTarget();
      SetAngry(false);
    } else if (d <= kAttackDistance) {
      chasingPlayer = false;
      agent->isStopped = true;
      if (corRetarget) StopCoroutine(corRetarget);
      corRetarget = {};
      Attack();
      // The thief keeps what it carries when it strikes, and after the pause it takes up its
      // earlier errand.
      corMoveToTarget = StartCoroutine(IEMoveToTarget(kAttackRestartSeconds));
      SetAngry(false);
    }
    // While chasing, the thief neither picks up nor delivers, even if it passes its goal.
    return;
  }
  // A goal above the thief has the longer reach, since the thief cannot climb to it: an item on a
  // shelf 0.8 m away is taken, one on the floor at that distance is not.
  const float reach = targetPos.y > here.y ? kReachAbove : kReach;
  if (FlatDistance(here, targetPos) > reach) return;
  agent->isStopped = true;
  if (corRetarget) StopCoroutine(corRetarget);
  corRetarget = {};
  Stuff* stuff = targetStuff.Get();
  if (IsMovingToStuff && stuff)
    PickUp(stuff);
  else if (IsMovingToDoor && stuff)
    Deliver(stuff);
}

void Thief::PickUp(Stuff* stuff) {
  // The flags change before MoveToTarget is called, because GetTarget picks the door from them.
  IsMovingToStuff = false;
  IsMovingToDoor = true;
  targetPos = startPos;
  // Physics goes off before the item is hung from the hand, so gravity and contacts do not pull it
  // away.
  stuff->SetActiveGravity(false);
  stuff->transform()->SetParent(grabPos.Get() ? grabPos.Get() : transform(), true);
  stuff->transform()->SetLocalPosition(Vec3::zero);
  SetGrab(true);
  MoveToTarget();
}

void Thief::Deliver(Stuff* stuff) {
  IsMovingToDoor = false;
  // DropStuff checks this mark, so a hit after the delivery does not bring the item back into
  // play.
  stuff->IsStealed = true;
  stuff->gameObject()->SetActive(false);
  SetGrab(false);
  // Called last, when the flags and the animation are settled, so that a listener can hand over
  // the next item with SetTarget right away.
  if (OnStealComplete) OnStealComplete(this);
}

// ---- Reactions --------------------------------------------------------------------------------

void Thief::ChasePlayer() {
  // This only changes the goal. It does not start a stopped agent.
  chasingPlayer = true;
  SetAngry(true);
}

void Thief::Attack() {
  Trigger(kAttack);
  if (Player* cat = Cat()) {
    // It turns to the cat for the blow; the clip's event brings the cat down.
    Vector3 toCat = cat->transform()->position() - transform()->position();
    // Without the height difference the thief turns on the spot and stays upright.
    toCat.y = 0.f;
    // Directly above or below the cat there is no direction to turn to, so the thief keeps its
    // rotation.
    if (Vec3::SqrMagnitude(toCat) > 1e-8f)
      transform()->SetRotation(Quat::LookRotation(toCat, Vec3::up));
    cat->BeAttacked();
  }
}

Routine Thief::IEMoveToTarget(float delay) {
  co_await WaitForSeconds(delay);
  corMoveToTarget = {};
  // Ends the time in which traps leave the thief alone, which Fall began.
  IsFalling = false;
  MoveToTarget();
}

void Thief::DropStuff() {
  SetGrab(false);
  Stuff* stuff = targetStuff.Get();
  // Nothing to drop on the way to an item or once it is gone through the door.
  if (!stuff || stuff->IsStealed) return;
  stuff->transform()->SetParent(stuff->defaultParent.Get(), true);
  stuff->SetActiveGravity(true);
  // `IsMovingToDoor` may still be set, but GetTarget and Update both test the item first, so the
  // item is fetched before the door counts again.
  IsMovingToStuff = true;  // it goes back for the item where it fell
}

void Thief::StopAction() {
  // CompleteStealing leaves the agent disabled, so it is only stopped while enabled.
  if (NavMeshAgent* agent = navMeshAgent.Get(); agent && agent->enabled()) agent->isStopped = true;
  // This also ends any pending restart. Callers that want the thief to move again must start their
  // routine after StopAction, as Hit and Fall do.
  StopAllCoroutines();
  corMoveToTarget = {};
  corRetarget = {};
  // A stun cut short keeps no effect playing on.
  StopEffects();
}

void Thief::Hit(float delay) {
  Grunt(false);
  StopAction();
  Trigger(kHit);
  DropStuff();
  corMoveToTarget = StartCoroutine(IEMoveToTarget(delay));
}

void Thief::Fall(float delayTime, bool front) {
  Grunt(true);
  IsFalling = true;
  StopAction();
  DropStuff();
  Trigger(front ? kFall : kFallBack);
  corMoveToTarget = StartCoroutine(IEMoveToTarget(delayTime));
}

void Thief::ReactSpecialObject(SpecialType type) {
  // The burn, bee and shock reactions leave a carried item in the thief's hand; only the cannon,
  // through Hit, makes it drop.
  StopAction();
  PlaySound(SoundNames::RobberScream);
  switch (type) {
    case SpecialType::Gas:
      if (ParticleSystem* p = fireEffect.Get()) p->Play();
      Trigger(kBurn);
      break;
    case SpecialType::Beehive:
      if (ParticleSystem* p = beeEffect.Get()) p->Play();
      Trigger(kBee);
      break;
    case SpecialType::GunElectric:
      if (ParticleSystem* p = lightningEffect.Get()) p->Play();
      Trigger(kShock);
      break;
    case SpecialType::Cannon:
      Hit(kCannonHitDelay);
      break;
  }
  // Started after the switch because Hit calls StopAction, which would end it. A cannon shot thus
  // sets the thief walking after 3 s and angry at 5.5 s.
  StartCoroutine(IEWait());
}

Routine Thief::IEWait() {
  co_await WaitForSeconds(kStunSeconds);
  StopEffects();
  co_await WaitForSeconds(kStunEndSeconds);
  // The destination stays the last one until the next refresh turns it to the cat.
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped = false;
  ChasePlayer();
}

// ---- The end of the road ----------------------------------------------------------------------

void Thief::CompleteStealing() {
  // Must come before the agent is disabled, since StopAction leaves a disabled agent untouched.
  StopAction();
  ClearArrows();
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(false);
  if (Collider* c = collider.Get()) c->SetEnabled(false);
  // With its collider off the thief would fall through the floor, so its body is made kinematic.
  SetActiveGravity(false);
}

void Thief::ResetThief() {
  StopAction();
  ClearArrows();
  // With all three goal flags cleared, the thief has nowhere to go until SetTarget gives it an
  // item.
  IsMovingToStuff = false;
  IsMovingToDoor = false;
  chasingPlayer = false;
  IsFalling = false;
  SetAngry(false);
  SetGrab(false);
  // A thief that ran out of items takes part again in the next night.
  if (NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(true);
  if (Collider* c = collider.Get()) c->SetEnabled(true);
  transform()->SetPosition(startPos);
}

void Thief::SetActiveGravity(bool active) {
  if (Rigidbody* body = Body()) {
    // Gravity and the kinematic state change together: a body is either moved by physics or placed
    // by code.
    body->SetUseGravity(active);
    body->SetIsKinematic(!active);
  }
}

}  // namespace hc
