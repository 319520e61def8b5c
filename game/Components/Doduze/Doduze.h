#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "game/Components/Doduze/InteractPos.h"
#include "game/Components/Object/SpecialType.h"

namespace hc {

class Animator;
class NavMeshAgent;
class ParticleSystem;
class Player;

// The grandmother. Left alone she wanders the house and now and then does a chore at one of four
// stations; disturbed, she points angrily, takes up a weapon, chases the cat over the navigation
// mesh and hits it. A special item makes her recoil for a while and then get angry.
//
// Her flags are not reset by every way out of a state: halted during a chase she keeps
// `chasingPlayer`, ignores anger, and attacks the cat wherever it is the next time she arrives
// somewhere; angered during a chore, the chore's timers run on and its end hands her a new
// destination that the chase overrides.
class Doduze : public MonoBehaviour {
 public:
  static constexpr int kWanderPercent = 80;   // of activities; the rest are chores
  static constexpr float kAttackReach = 1.f;  // metres left to the cat when she strikes
  static constexpr float kGestureSeconds = 1.5f;
  static constexpr float kChaseRepathSeconds = 0.1f;
  static constexpr float kSlowDownSeconds = 1.f;    // halting when the cat is out of reach
  static constexpr float kNoPathWaitSeconds = 3.f;  // before she looks for a path once more
  static constexpr float kAttackSeconds = 1.5f;
  static constexpr float kFinishSeconds = 3.f;  // each of the two steps after a chore
  static constexpr float kReactSeconds = 5.f;
  static constexpr float kReactEndSeconds = 0.5f;
  static constexpr float kHitLookSeconds = 1.f;
  static constexpr int kWalkAreaMask = 1;  // the first navigation area only

  InteractPos watchTVPos, cookPos, feedCatPos, fishTankPos;
  Ref<NavMeshAgent> agent;
  Ref<Animator> animator;
  std::vector<Ref<GameObject>> weapons;  // one is shown while she chases
  Ref<ParticleSystem> beeEffect, fireEffect, lightningEffect;
  float speed = 0.2f;       // calm walking speed, m/s
  float angrySpeed = 1.5f;  // chasing speed, m/s
  float range = 10.f;       // radius of a random walk, metres
  Vector3 targetPos{0};
  std::function<void()> OnDoneAction;  // run on arrival; kept until replaced
  bool chasingPlayer = false;
  bool beingAngry = false;  // the angry gesture is playing, before the chase
  Coroutine corWait;
  Coroutine corChasingPlayer;

  Doduze();
  static void Describe(Fields<Doduze>& f);

  void Awake() override;
  void Start() override;
  // The arrival check, each frame.
  void Update() override;

  // Starts the next activity: a random walk 80 % of the time, else a chore.
  void RandomActions();
  // Halts her where she is and ends all her routines; her flags stay as they are.
  void StopAction();
  // The angry gesture, then the chase; nothing while she chases or gestures already.
  void Angry();
  // Recoils from a special item for 5.5 s, then gets angry.
  void ReactSpecialObject(SpecialType type);
  // A plain hit reaction that ends looking towards the cat.
  void Hit();

  void Work(bool work, float id);
  void WorkSuccess();
  void WorkFail();
  void StopWork();
  // Runs `callback` after `time` seconds of game time; the handle goes to corWait, earlier waits
  // run on.
  void Wait(float time, std::function<void()> callback);
  void StopWait();

  void GoToTV() { GoTo(watchTVPos); }
  void GoToKitchen() { GoTo(cookPos); }
  void GoToFeedCat() { GoTo(feedCatPos); }
  void GoToFishTank() { GoTo(fishTankPos); }
  void RandomMove();
  void RandomAction();
  void BeforeAction(const InteractPos& pos);
  bool IsAngry() const { return chasingPlayer; }

  Routine IEWait(float time, std::function<void()> callback);
  Routine IEChasingPlayer();

 private:
  void GoTo(InteractPos& pos);
  void StartChase();
  void AttackPlayer();
  void ShowWeapons(bool show, int which = -1);
  Player* Cat() const;
  void SetDestination(const Vector3& target);

  Tween slowDown_;            // the halt when the cat is out of reach
  bool waitingPath_ = false;  // between that halt and the look for a path
};

}  // namespace hc
