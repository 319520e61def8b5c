#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/physics/Physics.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/SpecialType.h"

namespace hc {

class Animator;
class Button;
class CharacterController;
class Doduze;
class HoldObject;
class ItemPoolManager;
class MouseLookCam;
class MouseMiniGame;
class ParticleSystem;
class ScreenTransition;
class ZudeRuzevSpecialObject;

// The cat the player steers in first person: walking, gravity and the jump on its capsule, the
// action buttons (Interact, Grab, Attack, Jump), the special items held in view, the fall after a
// hit, and an idle meow. Each frame under control it walks, lets the look camera turn the view and
// lets the hold component aim and throw.
class Player : public MonoBehaviour {
 public:
  static constexpr float kPushRange = 1.f;     // metres, the paw push against Doduze
  static constexpr float kSpecialRange = 3.f;  // metres, a special item's reach
  static constexpr int kCannonShots = 7;
  static constexpr float kCannonShotGap = 0.2f;  // seconds of game time between ducks
  static constexpr float kDuckImpulse = 10.f;
  static constexpr float kCannonPutAway = 1.5f;  // seconds after the attack
  static constexpr float kSpecialPutAway = 2.f;
  static constexpr float kTrapLift = 0.25f;  // metres above the spot a laid trap is let go
  static constexpr int kMeowMinSeconds = 5, kMeowMaxSeconds = 29;
  static constexpr float kFallMeowSeconds = 0.5f;  // real time before the transition
  static constexpr float kFallTransitionSeconds = 2.5f;

  Ref<Transform> spawnPoint;
  Ref<CharacterController> controller;
  Ref<Animator> animator;                    // body: "isWalking", "jump", "push", "grab"
  Ref<Animator> headAnimator;                // view rig: "fall"
  Ref<ScreenTransition> transitionAnimator;  // played after a hit
  Ref<ItemPoolManager> duckPool;
  Ref<Transform> spawnPos;    // the cannon's muzzle
  Ref<Transform> playerTf;    // the cat's model
  Vector3 playerVelocity{0};  // only y ever changes
  bool groundedPlayer = false;
  float playerSpeed = 2.f;  // metres a second at full stick
  float jumpHeight = 1.8f;  // take-off speed sqrt(-gravity · jumpHeight): 4.2 m/s, 0.9 m apex
  float gravityScale = 1.f;
  float gravityValue = -9.81f;
  bool isWalking = false;
  bool HoldingObject = false;
  Ref<MouseLookCam> mouseLookCam;
  Ref<HoldObject> holdObject;
  Ref<LoadableObject> interactingObject;  // under the screen centre, written by the hold
  Ref<LoadableObject> interactingCage;
  Ref<GameObject> gasObject, beehiveObject, gunObject, cannonObject;
  Ref<ParticleSystem> gasEffect;
  Ref<ParticleSystem> cannonExplosionEffect;
  // The HUD's attack and jump buttons, which the F key and the gamepad press as a tap would
  // (Interact and Grab are the HUD's own).
  Ref<Button> attackButton, jumpButton;
  bool usingSpecialItem = false;
  SpecialType usingSpecialType = SpecialType::Gas;
  RaycastHit hit;
  bool cooldown = false;  // a used special item waits to be put away

  static void Describe(Fields<Player>& f);

  bool CanControl() const { return _canControl; }
  void CanControl(bool value) { _canControl = value; }

  void Awake() override;
  void Update() override;

  void Interact();
  // Advances every side quest whose highlight type is exactly the object's kind.
  void CheckUpdateSideQuest(const LoadableObject& lo);
  void Grab();
  void Attack();
  void Jump();
  void EquipSpecialItem(SpecialType type, bool equip);
  void UnEquipCurrentSpecialItem();
  // Takes a trap of the night: the bowling ball and the car are carried, to be laid on a trail;
  // the cannon puts away what the cat wields and hands it the cannon.
  void EquipZudeRuzevSpecialObject(ZudeRuzevSpecialObject* zudeRuzevSpecialObject);
  // Freezes the cat where it stands.
  void BeAttacked();
  // The fall after a hit: the view drops, and after 3 s of real time the cat is back in control.
  void DealDmg();
  void GrabAnim();
  void ResetOriginalSpeed();
  void ChangeSpeed(float speed) { playerSpeed = speed; }
  void ReturnToSpawnPoint();
  void LookAtTarget(Transform* target);
  void AutoMeow();

  void UpdatePlayerMovement();
  void Walk(bool walk);

  Routine IEAutoMeow();
  Routine IEUnEquipSpecialItem(float delay);
  Routine IEPlayBlastEffect();
  Routine IEFall();

  float originalRunningSpeed() const { return _originalRunningSpeed; }

 private:
  // The desktop's and the gamepad's buttons for the HUD's actions: each presses its HUD button as
  // a tap on it would, so a key does nothing while its button is hidden, disabled or covered.
  void ReadActionKeys();
  // Shuts the carried parrot into the targeted cage: the caged bird shows, the carried one goes.
  void LockUpParrot(LoadableObject& parrot);
  // Takes a fish: it flies to the HUD's counter, which then counts one more.
  void CollectFish(LoadableObject& fish);
  // The start screen of the mouse hunt or the mole game whose start object is `start`.
  void OpenMiniGame(LoadableObject& start);
  void CatchMouse(LoadableObject& lo, MouseMiniGame& mouse);
  // Takes the aimed trap: at once when it is unlocked, else after a rewarded ad that pays.
  void TakeTrap(LoadableObject& lo);
  // Lays the carried trap on the spot in sight, 0.25 m above it, and frees the cat's paws.
  void PlaceTrap(HoldObject& hold);
  static void ShowPlaceTrapTip(bool on);
  // Opens the aimed chest with one of the saved keys.
  void OpenChest(LoadableObject& lo);
  void FaceTheView();
  GameObject* SpecialObjectOf(SpecialType type) const;
  // The Doduze the last ray struck, if it struck her.
  Doduze* DoduzeHit() const;

  bool _canControl = true;
  float _originalRunningSpeed = 2.f;
};

}  // namespace hc
