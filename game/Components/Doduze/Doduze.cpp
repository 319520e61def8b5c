/*
 * Runs the grandmother as a loop of walking, arriving and acting: an activity sets a destination
 * and leaves its next step in OnDoneAction, Update notices the arrival and runs it, and timed
 * waits lead back to RandomActions. Angry cuts in with a gesture and then a chase coroutine, which
 * keeps moving the destination to the cat while Update watches for striking distance. The agent's
 * isStopped separates the phases: while it is set Update looks for no arrival, and RandomActions
 * clears it. Activities, chase and reactions share one agent, one animator and the flags.
 */
#include "game/Components/Doduze/Doduze.h"

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/Components/GameManager.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc {

namespace {
// Her animator's parameters.
constexpr const char* kMoveSpeed = "MoveSpeed";
constexpr const char* kWorkIndex = "WorkIndex";
constexpr const char* kWork = "Work";
constexpr const char* kWorkSuccess = "WorkAction_Success";
constexpr const char* kWorkFail = "WorkAction_Fail";
constexpr const char* kAngryPointing = "AngryPointingGesture";
constexpr const char* kAttack = "Attack";
constexpr const char* kReactionHitStart = "ReactionHit_Start";
constexpr const char* kReactionHitEnd = "ReactionHit_End";
constexpr const char* kHitReactionIndex = "HitReactionBlendTree_Index";
constexpr const char* kLookIndex = "LookBlendTree_Index";

// "HitReactionBlendTree_Index" per special item.
constexpr float kBeeReaction = 4.f, kFireReaction = 5.f, kLightningReaction = 6.f;

// An effect the scene has not set is skipped, so callers need no check.
void PlayEffect(const Ref<ParticleSystem>& effect) {
  if (ParticleSystem* p = effect.Get()) p->Play();
}
void StopEffect(const Ref<ParticleSystem>& effect) {
  if (ParticleSystem* p = effect.Get()) p->Stop();
}
}  // namespace

Doduze::Doduze() {
  // The chores as the house has them; the scene may retune each station.
  watchTVPos.workIndex = 0.38f;
  watchTVPos.workSeconds = 10.f;
  cookPos.workIndex = 1.f;
  feedCatPos.workIndex = 2.f;
  fishTankPos.workIndex = 2.f;  // the fish tank plays the cat's-bowl chore
}

void Doduze::Describe(Fields<Doduze>& f) {
  f.Add("watchTVPos", &Doduze::watchTVPos)
      .Add("cookPos", &Doduze::cookPos)
      .Add("feedCatPos", &Doduze::feedCatPos)
      .Add("fishTankPos", &Doduze::fishTankPos)
      .Add("agent", &Doduze::agent)
      .Add("animator", &Doduze::animator)
      .Add("weapons", &Doduze::weapons)
      .Add("beeEffect", &Doduze::beeEffect)
      .Add("fireEffect", &Doduze::fireEffect)
      .Add("lightningEffect", &Doduze::lightningEffect)
      .Add("speed", &Doduze::speed)
      .Add("angrySpeed", &Doduze::angrySpeed)
      .Add("range", &Doduze::range)
      .Method("RandomActions", &Doduze::RandomActions)
      .Method("StopAction", &Doduze::StopAction)
      .Method("Angry", &Doduze::Angry)
      .Method("Hit", &Doduze::Hit)
      .Method("StopWait", &Doduze::StopWait)
      .Method("WorkSuccess", &Doduze::WorkSuccess)
      .Method("WorkFail", &Doduze::WorkFail)
      .Method("StopWork", &Doduze::StopWork);
}

void Doduze::Awake() {
  // A reference set in the scene wins; the search only fills an empty one.
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!animator) animator = GetComponentInChildren<Animator>();
}

void Doduze::Start() { RandomActions(); }

void Doduze::Update() {
  NavMeshAgent* a = agent.Get();
  if (!a) return;
  // Fed from the agent's set speed, not its velocity, so the slow-down tween of the chase shows in
  // the animation too. It stands before the returns below to stay current while she is halted.
  if (Animator* anim = animator.Get()) anim->SetFloat(kMoveSpeed, a->speed);
  // While a path is still being computed the remaining distance says nothing about the new
  // destination, and she could seem to have arrived already.
  if (a->isStopped || a->pathPending()) return;
  // Chasing a cat the mesh has no way to, her distance to it is unknown: not an arrival, and
  // no blow from afar.
  if (chasingPlayer && !a->hasPath()) return;
  // Clearing chasingPlayer first makes this one blow per chase, and also ends the loop in
  // IEChasingPlayer when it next wakes.
  if (chasingPlayer && a->remainingDistance() <= kAttackReach) {
    chasingPlayer = false;
    a->isStopped = true;
    AttackPlayer();
  }
  if (a->remainingDistance() > a->stoppingDistance) return;
  // Within stopping distance she must also have come to rest, as long as she still has a path;
  // without one the distance alone decides.
  if (a->hasPath() && Vec3::SqrMagnitude(a->velocity()) > 0.f) return;
  // Set before the action runs: it keeps the arrival from firing again next frame, and an action
  // such as RandomActions can clear it to walk on.
  a->isStopped = true;
  if (OnDoneAction) {
    // The action may set the next one; it runs from a copy.
    const std::function<void()> done = OnDoneAction;
    done();
  }
}

void Doduze::SetDestination(const Vector3& target) {
  // Stored even without an agent, because the chase tests its path against targetPos.
  targetPos = target;
  if (NavMeshAgent* a = agent.Get()) a->SetDestination(target);
}

void Doduze::RandomActions() {
  // Draws 0 to 99: 0 to 79 is a walk, 80 to 99 a chore, which leaves each of the four stations 5
  // %.
  if (Random::Range(0, 100) < kWanderPercent)
    RandomMove();
  else
    RandomAction();
  // Arrival left her halted; without this she would neither walk to the new destination nor have
  // its arrival noticed.
  if (NavMeshAgent* a = agent.Get()) a->isStopped = false;
}

void Doduze::RandomMove() {
  // The point comes from a sphere, so it may lie above or below the floor, and the sampling moves
  // it onto the mesh. Both use range: at 10 m the goal can be up to 20 m away.
  const Vector3 sample = transform()->position() + Random::insideUnitSphere() * range;
  // A sample with no mesh within range hands the agent the sampled point as it is.
  NavMeshHit hit;
  NavMesh::SamplePosition(sample, hit, range, kWalkAreaMask);
  SetDestination(hit.position);
  OnDoneAction = [this] { RandomActions(); };
}

void Doduze::RandomAction() {
  switch (Random::Range(0, 4)) {
    case 0:
      GoToTV();
      break;
    case 1:
      GoToKitchen();
      break;
    case 2:
      GoToFeedCat();
      break;
    default:
      GoToFishTank();
      break;
  }
}

void Doduze::GoTo(InteractPos& pos) {
  const Transform* walkTo = pos.transform.Get();
  if (!walkTo) {
    Log::Warning("Doduze on '", gameObject()->name,
                 "': a station has no transform to walk to; she wanders instead");
    // Walking instead also replaces OnDoneAction; a bare return would leave the previous action to
    // run again.
    RandomMove();
    return;
  }
  SetDestination(walkTo->position());
  // Points to a member of this object, so it lives as long as she does. The work index and seconds
  // are read on arrival, not when she sets out.
  InteractPos* station = &pos;
  OnDoneAction = [this, station] {
    BeforeAction(*station);
    Work(true, station->workIndex);
    // With the defaults the TV takes 10 s here, and StopWork adds two steps of 3 s, so 16 s pass
    // before the next activity.
    Wait(station->workSeconds, [this] { StopWork(); });
  };
}

void Doduze::BeforeAction(const InteractPos& pos) {
  // Without an animation transform she works where she stopped; the rotation is set either way.
  if (const Transform* at = pos.animTransform.Get()) transform()->SetPosition(at->position());
  transform()->SetRotation(Quat::Euler(pos.animRotation));
}

void Doduze::Work(bool work, float id) {
  Animator* anim = animator.Get();
  if (!anim) return;
  if (work) {
    // The index goes in before the trigger so that the chore starts with the right blend. When
    // work is false, id is ignored and the last index stays.
    anim->SetFloat(kWorkIndex, id);
    anim->SetTrigger(kWorkSuccess);
  }
  anim->SetBool(kWork, work);
}

void Doduze::WorkSuccess() {
  if (Animator* anim = animator.Get()) anim->SetTrigger(kWorkSuccess);
}

void Doduze::WorkFail() {
  if (Animator* anim = animator.Get()) anim->SetTrigger(kWorkFail);
}

void Doduze::StopWork() {
  WorkSuccess();
  // The success trigger fires while the work flag is still set; the flag drops 3 s later, and
  // after 3 s more she moves on.
  Wait(kFinishSeconds, [this] {
    Work(false, 0.f);
    Wait(kFinishSeconds, [this] { RandomActions(); });
  });
}

void Doduze::Wait(float time, std::function<void()> callback) {
  corWait = StartCoroutine(IEWait(time, std::move(callback)));
}

// The callback is taken by value so that the coroutine's frame owns it across the wait; a
// reference would dangle once Wait returned.
Routine Doduze::IEWait(float time, std::function<void()> callback) {
  co_await WaitForSeconds(time);  // game time: stands still under a popup
  callback();
}

void Doduze::StopWait() {
  // Reaches only the newest wait, the one corWait holds; StopAction is what ends them all.
  if (corWait) StopCoroutine(corWait);
}

void Doduze::StopAction() {
  if (NavMeshAgent* a = agent.Get()) a->isStopped = true;
  // Ends the chase loop and each pending wait, so no leftover callback can start a chase or an
  // activity after the halt.
  StopAllCoroutines();
  // The gesture's end is what clears this flag; left set, no later anger would take.
  beingAngry = false;
  // Halted while she waited for a way to the cat: the chase's speed, not the halt's 0, is what
  // she walks on with.
  if (waitingPath_) {
    // The tween is no coroutine and outlives the call above; left running, it would overwrite the
    // speed set below.
    slowDown_.Kill();
    waitingPath_ = false;
    if (NavMeshAgent* a = agent.Get()) a->speed = angrySpeed;
  }
}

void Doduze::Angry() {
  if (chasingPlayer || beingAngry) return;
  SoundManager::Instance()->PlaySoundFx(SoundNames::AngryFemalePrefix +
                                        std::to_string(Random::RangeInclusive(1, 2)));
  if (Animator* anim = animator.Get()) anim->SetTrigger(kAngryPointing);
  Wait(kGestureSeconds, [this] { StartChase(); });
  // Only an anger that took gets this far, so calls during a gesture or a chase do not fill the
  // quest's meter.
  if (QuestManager* quests = QuestManager::InstanceIfExists())
    if (quests->currentQuestData.questType == QuestType::MakeDoduzeAngry)
      if (UIMakeDoduzeAngry* meter = quests->uiMakeDoduzeAngry.Get()) meter->UpdatePercent();
  beingAngry = true;
}

void Doduze::StartChase() {
  beingAngry = false;
  chasingPlayer = true;
  if (NavMeshAgent* a = agent.Get()) a->speed = angrySpeed;
  // The draw needs at least one weapon, since its upper bound is exclusive and an empty list has
  // no index to give.
  if (!weapons.empty()) ShowWeapons(true, Random::Range(0, static_cast<int>(weapons.size())));
  // An earlier loop may still be asleep in one of its waits; two loops would both steer her.
  if (corChasingPlayer) StopCoroutine(corChasingPlayer);
  corChasingPlayer = StartCoroutine(IEChasingPlayer());
}

Player* Doduze::Cat() const {
  GameManager* game = GameManager::InstanceIfExists();
  return game ? game->player.Get() : nullptr;
}

Routine Doduze::IEChasingPlayer() {
  NavMeshPath path;
  while (chasingPlayer) {
    const Player* cat = Cat();
    if (!cat) {
      Log::Warning("Doduze on '", gameObject()->name, "': there is no cat to chase");
      co_return;
    }
    SetDestination(cat->transform()->position());
    // The path is used only to learn whether the cat can be reached. While it can, the destination
    // is renewed about ten times a second.
    if (NavMesh::CalculatePath(transform()->position(), targetPos, kWalkAreaMask, path)) {
      co_await WaitForSeconds(kChaseRepathSeconds);
      continue;
    }
    // Out of reach: she slows to a halt and looks again a little later.
    waitingPath_ = true;
    NavMeshAgent* a = agent.Get();
    if (a) {
      Ref<NavMeshAgent> held(a);
      slowDown_ = Tween::Float(angrySpeed, 0.f, kSlowDownSeconds, [held](float v) {
                    if (NavMeshAgent* h = held.Get()) h->speed = v;
                  }).SetTarget(a);
    }
    co_await WaitForSeconds(kNoPathWaitSeconds);
    waitingPath_ = false;
    // Cat and agent are looked up again, because pointers taken before the wait may no longer be
    // valid.
    cat = Cat();
    if (cat) targetPos = cat->transform()->position();
    a = agent.Get();
    if (cat && NavMesh::CalculatePath(transform()->position(), targetPos, kWalkAreaMask, path)) {
      // The tween left the speed at 0, so without this she would have a path and not move.
      if (a) a->speed = angrySpeed;
      continue;
    }
    // The second look failed too, so she gives up: calm speed, weapons away and a new activity in
    // place of the cat's position.
    chasingPlayer = false;
    if (a) a->speed = speed;
    ShowWeapons(false);
    RandomActions();
  }
}

void Doduze::AttackPlayer() {
  if (Player* cat = Cat()) {
    Vector3 toCat = cat->transform()->position() - transform()->position();
    // Dropping the height makes her turn about the vertical axis only, without tilting towards a
    // cat above or below.
    toCat.y = 0.f;
    // The limit is on the squared length, so it means 0.0001 m; closer than that there is no
    // direction to face, and she keeps her own.
    if (Vec3::SqrMagnitude(toCat) > 1e-8f)
      transform()->SetRotation(Quat::LookRotation(toCat, Vec3::up));
    cat->BeAttacked();
  }
  if (Animator* anim = animator.Get()) anim->SetTrigger(kAttack);
  Wait(kAttackSeconds, [this] {
    ShowWeapons(false);
    if (NavMeshAgent* a = agent.Get()) {
      a->isStopped = false;
      a->speed = speed;
    }
    RandomActions();
  });
}

void Doduze::ShowWeapons(bool show, int which) {
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
    if (GameObject* w = weapons[static_cast<size_t>(i)].Get())
      if (!show || i == which) w->SetActive(show);
}

void Doduze::ReactSpecialObject(SpecialType type) {
  // Comes first so that no chore, gesture or chase still under way acts during the recoil.
  StopAction();
  Animator* anim = animator.Get();
  switch (type) {
    case SpecialType::GunElectric:
      PlayEffect(lightningEffect);
      if (anim) anim->SetFloat(kHitReactionIndex, kLightningReaction);
      break;
    case SpecialType::Beehive:
      PlayEffect(beeEffect);
      if (anim) anim->SetFloat(kHitReactionIndex, kBeeReaction);
      break;
    case SpecialType::Gas:
      PlayEffect(fireEffect);
      if (anim) anim->SetFloat(kHitReactionIndex, kFireReaction);
      break;
    case SpecialType::Cannon:
      // The ducks knock her back with whatever reaction she had last.
      break;
  }
  if (anim) anim->SetTrigger(kReactionHitStart);
  Wait(kReactSeconds, [this] {
    // This step does not look at the item's type, so it stops all three effects.
    StopEffect(beeEffect);
    StopEffect(fireEffect);
    StopEffect(lightningEffect);
    if (Animator* a = animator.Get()) a->SetTrigger(kReactionHitEnd);
    Wait(kReactEndSeconds, [this] {
      // Released here because neither Angry nor StartChase clears isStopped, and she would chase
      // without moving.
      if (NavMeshAgent* a = agent.Get()) a->isStopped = false;
      Angry();
    });
  });
}

void Doduze::Hit() {
  if (Animator* anim = animator.Get()) anim->SetTrigger(kReactionHitStart);
  Wait(kHitLookSeconds, [this] {
    Animator* anim = animator.Get();
    if (!anim) return;
    if (const Player* cat = Cat()) {
      // Clockwise seen from above is positive: from the way to the cat to the way she faces.
      const float angle = Vec3::SignedAngle(cat->transform()->position() - transform()->position(),
                                            transform()->forward(), Vec3::up);
      // If she faces north and the cat is due east, the angle is -90 and the index 1; due west
      // gives 90 and 2. Anything nearer to straight ahead gives 0, and without a cat the last
      // index stays.
      anim->SetInteger(kLookIndex, angle >= 90.f ? 2 : angle <= -90.f ? 1 : 0);
    }
    anim->SetTrigger(kReactionHitEnd);
  });
}

}  // namespace hc
