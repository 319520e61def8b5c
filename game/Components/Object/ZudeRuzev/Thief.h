#pragma once

#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/nav/NavMesh.h"
#include "game/Components/Object/SpecialType.h"

namespace hc {

class Animator;
class Collider;
class ItemPool;
class ItemPoolManager;
class NavMeshAgent;
class ParticleSystem;
class Player;
class Rigidbody;
class Stuff;

// A burglar of the Zude Ruzev night. It walks from the door to the item it was handed, carries
// it back to the door and makes it vanish, laying a trail of arrows along its route every 0.2 s.
// A thrown object, a trap or a special weapon stops it for a while; most make it drop what it
// carries, most leave it chasing the cat, which it strikes within 0.8 m and gives up on at 3 m.
class Thief : public MonoBehaviour {
 public:
  static void Describe(Fields<Thief>& f);

  static constexpr float kRetargetSeconds = 0.2f;  // between path refreshes
  static constexpr float kGiveUpDistance = 3.f;    // metres to the cat that end a chase
  static constexpr float kAttackDistance = 0.8f;   // metres to the cat that bring the blow
  static constexpr float kAttackRestartSeconds = 2.f;
  static constexpr float kReachAbove = 1.f;    // horizontal reach of a goal higher than the thief
  static constexpr float kReach = 0.5f;        // of a goal at or below its height
  static constexpr float kNoPathSearch = 1.f;  // metres searched for mesh under an unreachable goal
  static constexpr float kShortestLeg = 1e-5f;
  static constexpr float kShortestArrowDistance = 0.05f;  // metres: closer arrows make a carpet
  static constexpr float kStunSeconds = 5.f;  // a special weapon's hold before the effects stop
  static constexpr float kStunEndSeconds = 0.5f;
  static constexpr float kCannonHitDelay = 3.f;

  Ref<Rigidbody> rigidBody;  // found on the object at first use
  Ref<Collider> collider;
  Ref<NavMeshAgent> navMeshAgent;
  Ref<ItemPoolManager> navPathArrowGen;  // the arrows of the route
  Ref<Transform> grabPos;                // the hand a carried item hangs from
  Ref<GameObject> angryTag;              // shown while it chases the cat
  Ref<Animator> animator;
  Ref<ParticleSystem> beeEffect, fireEffect, lightningEffect;
  float speed = 0.5f;          // m/s to an item and to the door
  float chaseSpeed = 0.6f;     // m/s after the cat
  float arrowDistance = 0.3f;  // metres between the route's arrows
  bool isFat = false;          // the fat voice, else the slim one

  // State.
  Vector3 startPos{0};  // the door it returns to
  std::vector<Ref<ItemPool>> listArrow;
  bool IsMovingToStuff = false;
  bool IsMovingToDoor = false;  // carrying targetStuff
  Ref<Stuff> targetStuff;
  Vector3 targetPos{0};
  bool chasingPlayer = false;
  bool IsFalling = false;  // knocked down by a trap: traps leave it alone meanwhile
  std::function<void(Thief*)> OnStealComplete;
  Coroutine corMoveToTarget, corRetarget;

  void Awake() override;
  // The chase and arrival checks, each frame.
  void Update() override;

  void SetTarget(Stuff* target);
  // Sets off towards the goal of GetTarget and keeps the route fresh every 0.2 s.
  void MoveToTarget();
  // The goal by precedence: the cat while chasing, the item, the door; else unchanged.
  void GetTarget();
  // A new path to the goal and its arrows.
  void CalculatePath();
  void ChasePlayer();
  // Struck by a thrown object (2 s) or the cannon (3 s): drops the item, restarts after `delay`.
  void Hit(float delay);
  // Knocked down by a trap for `delayTime` seconds, on its face or its back.
  void Fall(float delayTime, bool front);
  // Stunned by a special weapon, then after the cat.
  void ReactSpecialObject(SpecialType type);
  void DropStuff();
  void Attack();
  // Halts the agent and ends every routine of this thief.
  void StopAction();
  // No item is left for it: it stays where it is, out of play, for the rest of the night.
  void CompleteStealing();
  // Back at the door, waiting, with no route on the floor.
  void ResetThief();
  void SetActiveGravity(bool active);
  // Returns the route's arrows to the pool.
  void ClearArrows();

  Routine IERetarget();
  Routine IEMoveToTarget(float delay);
  Routine IEWait();

 private:
  Player* Cat() const;
  Rigidbody* Body();
  void Trigger(const char* name);
  void SetGrab(bool carrying);
  void SetAngry(bool angry);
  void Grunt(bool fall);
  void StopEffects();
  void PickUp(Stuff* stuff);
  void Deliver(Stuff* stuff);
  void LayArrows(const NavMeshPath& path);

  NavMeshPath path_;  // reused by every refresh
};

}  // namespace hc
