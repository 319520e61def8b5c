#include "game/Components/Player/Player.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/Object/Balloon.h"
#include "game/Components/Object/Chest.h"
#include "game/Components/Object/Mouse/MouseMiniGame.h"
#include "game/Components/Object/ParrotAttack/Parrot.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/ZudeRuzevSpecialObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/ScreenTransition.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/ItemPoolManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"
#include "game/Outline/OutlineEffect.h"
#include "game/Utils/Prefs.h"

namespace hc {

namespace {
// The body's and the head's animator parameters.
constexpr const char* kIsWalking = "isWalking";
constexpr const char* kJump = "jump";
constexpr const char* kPush = "push";
constexpr const char* kGrab = "grab";
constexpr const char* kFall = "fall";
constexpr const char* kMovementStick = "movement";
// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float kZeroSqr = 1e-10f;  // the engine's vector equality

void Play(const std::string& sound) { SoundManager::Instance()->PlaySoundFx(sound); }
void Fire(const Ref<Animator>& a, const char* trigger) {
  if (Animator* animator = a.Get()) animator->SetTrigger(trigger);
}
// Presses `button` as a finger tapping its centre would: only while it is live and interactable
// and nothing drawn over it takes the touch.
void TapButton(Button& button) {
  RectTransform* rect = RectTransform::Of(*button.gameObject());
  const EventSystem* events = EventSystem::current();
  if (!rect || !events || !button.IsInteractable()) return;
  const std::vector<RaycastResult> hits = events->RaycastAll(rect->screenRect().center());
  if (hits.empty() || !hits.front().gameObject ||
      !hits.front().gameObject->transform()->IsChildOf(button.transform()))
    return;
  button.Press();
}
// The cut scene the cat's use of an object plays (the bed, the water filter, the TV), or -1.
int CutSceneOf(ObjectType type) {
  switch (type) {
    case ObjectType::CatBed:
      return 2;
    case ObjectType::WaterFilter:
      return 4;
    case ObjectType::TV:
      return 7;
    default:
      return -1;
  }
}
}  // namespace

void Player::Describe(Fields<Player>& f) {
  f.Add("spawnPoint", &Player::spawnPoint)
      .Add("controller", &Player::controller)
      .Add("animator", &Player::animator)
      .Add("headAnimator", &Player::headAnimator)
      .Add("transitionAnimator", &Player::transitionAnimator)
      .Add("duckPool", &Player::duckPool)
      .Add("spawnPos", &Player::spawnPos)
      .Add("playerTf", &Player::playerTf)
      .Add("playerSpeed", &Player::playerSpeed)
      .Add("jumpHeight", &Player::jumpHeight)
      .Add("gravityScale", &Player::gravityScale)
      .Add("gravityValue", &Player::gravityValue)
      .Add("mouseLookCam", &Player::mouseLookCam)
      .Add("holdObject", &Player::holdObject)
      .Add("gasObject", &Player::gasObject)
      .Add("beehiveObject", &Player::beehiveObject)
      .Add("gunObject", &Player::gunObject)
      .Add("cannonObject", &Player::cannonObject)
      .Add("gasEffect", &Player::gasEffect)
      .Add("cannonExplosionEffect", &Player::cannonExplosionEffect)
      .Add("attackButton", &Player::attackButton)
      .Add("jumpButton", &Player::jumpButton)
      // The HUD's buttons call these.
      .Method("Interact", &Player::Interact)
      .Method("Grab", &Player::Grab)
      .Method("Attack", &Player::Attack)
      .Method("Jump", &Player::Jump)
      .Method("DealDmg", &Player::DealDmg)
      .Method("ReturnToSpawnPoint", &Player::ReturnToSpawnPoint)
      .Method("LookAtTarget", &Player::LookAtTarget)
      .Method("ChangeSpeed", &Player::ChangeSpeed)
      .Method("AutoMeow", &Player::AutoMeow);
}

void Player::Awake() {
  if (!controller) controller = GetComponent<CharacterController>();
  if (!mouseLookCam) mouseLookCam = GetComponent<MouseLookCam>();
  if (!holdObject) holdObject = GetComponent<HoldObject>();
  // Recorded before a carry or ChangeSpeed can alter playerSpeed, since ResetOriginalSpeed goes
  // back to this value.
  _originalRunningSpeed = playerSpeed;
  StartCoroutine(IEAutoMeow());
}

void Player::Update() {
  if (_canControl) {
    UpdatePlayerMovement();
    if (MouseLookCam* look = mouseLookCam.Get()) look->UpdateByTouch();
    if (!usingSpecialItem)
      if (HoldObject* hold = holdObject.Get()) hold->UpdateHold();
  }
  // Read without control too: while a letter is being read control is off, and Interact is what
  // closes it.
  ReadActionKeys();
  // Comes after the look has turned the view, so the body follows the heading of this frame and
  // not of the last.
  FaceTheView();
}

void Player::FaceTheView() {
  // The cat turns with the view's heading, so its eyes stay at the front of its head, looking
  // down shows its own chest and paws, and no turn puts its tail before its eyes. The view keeps
  // the rotation the look gave it.
  const MouseLookCam* look = mouseLookCam.Get();
  Transform* view = look ? look->camFPS.Get() : nullptr;
  if (!view || view == transform()) return;
  const Vector3 ahead = Vec3::ProjectOnPlane(view->forward(), Vec3::up);
  // A view straight up or down has no heading on the ground plane, so the cat keeps the one it
  // has.
  if (Vec3::SqrMagnitude(ahead) < 1e-8f) return;
  // Must be read before the body turns, because a view attached to the cat turns along with it.
  const Quaternion seen = view->rotation();
  transform()->SetRotation(Quat::LookRotation(ahead, Vec3::up));
  view->SetRotation(seen);
}

void Player::ReadActionKeys() {
  const UIManager* hud = UIManager::InstanceIfExists();
  Button* interact = hud ? hud->InteractButton.Get() : nullptr;
  Button* grab = hud ? hud->GrabButton.Get() : nullptr;
  // Space is the movement step's own jump key.
  const struct {
    KeyCode key;
    Button* button;
  } keys[] = {
      {KeyCode::E, interact},
      {KeyCode::JoystickButton2, interact},
      {KeyCode::G, grab},
      {KeyCode::JoystickButton1, grab},
      {KeyCode::F, attackButton.Get()},
      {KeyCode::JoystickButton3, attackButton.Get()},
      {KeyCode::JoystickButton0, jumpButton.Get()},
  };
  for (const auto& k : keys)
    if (k.button && Input::GetKeyDown(k.key)) TapButton(*k.button);
}

void Player::UpdatePlayerMovement() {
  CharacterController* cc = controller.Get();
  if (!cc) return;
  groundedPlayer = cc->isGrounded();
  // Landing clears the fall speed, which would otherwise keep growing on the ground. Only a
  // downward speed is cleared, so a take-off set at the end of the last frame survives if the
  // capsule still reads as grounded.
  if (groundedPlayer && playerVelocity.y < 0) playerVelocity.y = 0;

  Vector3 move(Input::GetAxis("Horizontal"), 0.f, Input::GetAxis("Vertical"));
  // The stick is asked only when the axes are idle, so keys or a gamepad win over a finger.
  if (Vec3::SqrMagnitude(move) < kZeroSqr)
    if (const Joystick* stick = Joystick::Find(kMovementStick))
      move = Vector3(stick->Horizontal(), 0.f, stick->Vertical());
  // Turned by the whole view, pitch included, and not renormalised: looking down shortens the
  // step, and the dropped y part is what it loses.
  if (const Camera* cam = Camera::main()) move = cam->transform()->rotation() * move;
  // With the camera pitched 60 degrees down, a full forward push keeps cos 60° = 0.5 of its
  // length: 1 m/s at a playerSpeed of 2.
  move.y = 0;
  cc->Move(move * Time::deltaTime * playerSpeed);
  Walk(Vec3::SqrMagnitude(move) >= kZeroSqr);

  // Gravity is a second Move of its own, so playerSpeed and the view's direction do not affect the
  // fall.
  playerVelocity.y += gravityScale * gravityValue * Time::deltaTime;
  cc->Move(playerVelocity * Time::deltaTime);
  // Comes after both moves, so the jump starts to lift the cat in the next frame.
  if (Input::GetKeyDown(KeyCode::Space)) Jump();
}

void Player::Walk(bool walk) {
  isWalking = walk;
  if (Animator* a = animator.Get()) a->SetBool(kIsWalking, walk);
}

void Player::Jump() {
  // Uses the grounded state from the latest movement step, which rules out a second jump in the
  // air.
  if (!groundedPlayer) return;
  Play(SoundNames::CatJump);
  Fire(animator, kJump);
  // gravityValue has to stay negative for the root to exist. gravityScale is not part of the
  // take-off speed but does slow the rise: at scale 2 the default jump peaks at 0.45 m instead of
  // 0.9 m.
  playerVelocity.y = std::sqrt(-gravityValue * jumpHeight);
}

void Player::Interact() {
  LoadableObject* lo = interactingObject.Get();
  if (!lo) return;
  HoldObject* hold = holdObject.Get();
  if (_canControl && lo->type == ObjectType::Letter) {
    if (hold) hold->CarryItem();
    return;
  }
  if (lo->type == ObjectType::SpecialObject && hold && hold->Busy) {
    PlaceTrap(*hold);
    return;
  }
  if (lo->type == ObjectType::Parrot) {
    LockUpParrot(*lo);
    return;
  }
  HoldObject::ShowHud(HoldObject::HudPart::Interact, false);
  if (lo->type == ObjectType::SpecialObject) {
    TakeTrap(*lo);
    return;  // the trap stays the object the cat acts on
  }
  QuestManager* quests = QuestManager::InstanceIfExists();
  if (lo->type == ObjectType::Fish) {
    CollectFish(*lo);
    if (quests) quests->UpdateMainQuestProcess();
  }
  if (lo->type == ObjectType::Chest) OpenChest(*lo);
  if (lo->type == ObjectType::Letter) {
    // The letter has been read: back to the cat, and the letter goes away.
    _canControl = true;
    if (hold) hold->ShowLetterPage(false);
    lo->gameObject()->SetActive(false);
    if (UIManager* hud = UIManager::InstanceIfExists())
      if (GameObject* tab = hud->QuestTab.Get()) tab->SetActive(true);
    // The side quests come in with the first read; then the letter's quest is done.
    if (quests)
      quests->InitSideQuest([] {
        if (UIManager* hud = UIManager::InstanceIfExists())
          if (GameObject* dot = hud->CenterObject.Get()) dot->SetActive(true);
        if (QuestManager* qm = QuestManager::InstanceIfExists()) qm->CompleteMainCard();
      });
  }
  if (lo->type == ObjectType::MiniGame) OpenMiniGame(*lo);
  if (lo->type == ObjectType::Pickable)
    if (MouseMiniGame* mouse = lo->GetComponent<MouseMiniGame>()) CatchMouse(*lo, *mouse);
  if (int scene = CutSceneOf(lo->type); scene >= 0 && quests) {
    if (OutlineEffect* effect = OutlineEffect::Instance()) effect->RemoveOutline(lo->outline.Get());
    quests->OnEndCutSceneAction = [] {
      if (QuestManager* qm = QuestManager::InstanceIfExists()) qm->UpdateMainQuestProcess();
    };
    quests->PlayCutScene(scene);
  }
  interactingObject = nullptr;
}

void Player::OpenMiniGame(LoadableObject& start) {
  QuestManager* quests = QuestManager::InstanceIfExists();
  // One mini game at a time: the start screen of another waits until this one has ended.
  if (quests && quests->isPlayingMiniGame) return;
  Transform* parent = start.transform()->parent();
  MiniGame* game = parent ? parent->GetComponent<MiniGame>() : nullptr;
  if (!game || (game->type != MiniGameType::Mouse && game->type != MiniGameType::MoleLover)) return;
  if (GameObject* screen = game->canvasStart.Get()) screen->SetActive(true);
  _canControl = false;
  if (UIManager* hud = UIManager::InstanceIfExists()) hud->SetActiveCanvas(false);
}

void Player::CheckUpdateSideQuest(const LoadableObject& lo) {
  if (QuestManager* quests = QuestManager::InstanceIfExists())
    quests->ReportSideQuests(
        [&lo](const QuestData& q) { return Mask(q.highLightType) == Mask(lo.type); });
}

void Player::CatchMouse(LoadableObject& lo, MouseMiniGame& mouse) {
  CheckUpdateSideQuest(lo);
  mouse.StopAction();
  mouse.ResetPropeties();
  if (mouse.OnUpDateAction) mouse.OnUpDateAction();
}

void Player::LockUpParrot(LoadableObject& parrot) {
  // Without a cage in sight the parrot stays in the cat's mouth.
  if (!interactingCage) return;
  HoldObject* hold = holdObject.Get();
  if (!hold || hold->CurrentLoadableObject.Get() != &parrot) return;
  if (const Parrot* bird = parrot.GetComponent<Parrot>())
    if (GameObject* caged = bird->realParrot.Get()) caged->SetActive(true);
  parrot.gameObject()->SetActive(false);
  // The hidden bird leaves the mouth through the ordinary throw, quest check and all.
  hold->DropItem(false);
  if (OutlineEffect* effect = OutlineEffect::Instance()) {
    effect->RemoveOutline(parrot.outline.Get());
    if (const LoadableObject* cage = interactingCage.Get())
      effect->RemoveOutline(cage->outline.Get());
  }
  interactingCage = nullptr;
  if (QuestManager* quests = QuestManager::InstanceIfExists()) quests->UpdateMainQuestProcess();
}

void Player::TakeTrap(LoadableObject& lo) {
  ZudeRuzevSpecialObject* trap = lo.GetComponent<ZudeRuzevSpecialObject>();
  if (!trap) return;
  if (trap->IsOwnedByWatchAds()) {
    if (OutlineEffect* effect = OutlineEffect::Instance()) effect->RemoveOutline(lo.outline.Get());
    EquipZudeRuzevSpecialObject(trap);
    return;
  }
  ManagerAds* ads = ManagerAds::Reach("Player");
  if (!ads) return;
  Ref<Player> self(this);
  Ref<ZudeRuzevSpecialObject> taken(trap);
  // Paid for, the trap is unlocked and taken as an unlocked one is.
  ads->ShowRewarded([self, taken](bool earned) {
    Player* cat = self.Get();
    ZudeRuzevSpecialObject* t = taken.Get();
    if (!earned || !cat || !t) return;
    t->IsOwnedByWatchAds(true);
    if (LoadableObject* lo = t->GetComponent<LoadableObject>()) cat->TakeTrap(*lo);
  });
}

void Player::EquipZudeRuzevSpecialObject(ZudeRuzevSpecialObject* zudeRuzevSpecialObject) {
  HC_CHECK(zudeRuzevSpecialObject, "no trap to take");
  if (zudeRuzevSpecialObject->type == ZudeRuzevSpecialObjectType::Cannon) {
    UnEquipCurrentSpecialItem();
    EquipSpecialItem(SpecialType::Cannon, true);
    return;
  }
  // One thing in the paws at a time: a wielded weapon goes away before the trap is carried.
  UnEquipCurrentSpecialItem();
  HoldObject* hold = holdObject.Get();
  if (!hold || hold->Busy) return;
  hold->CarryObject(zudeRuzevSpecialObject->gameObject());
  HoldObject::ShowHud(HoldObject::HudPart::Grab, false);
  ShowPlaceTrapTip(true);
}

void Player::ShowPlaceTrapTip(bool on) {
  if (UIManager* hud = UIManager::InstanceIfExists())
    if (GameObject* tip = hud->placeTrapTipsObject.Get()) tip->SetActive(on);
}

void Player::PlaceTrap(HoldObject& hold) {
  // Only over a route arrow or a trap spot in sight: the button may still show from the last one.
  if (!hold.TrapSpotInSight() || !hold.CurrentItem || !hold.CurrentLoadableObject) return;
  hold.PlaceItem(hold.hitThief.point + Vec3::up * kTrapLift);
  // The laid trap is aimed at afresh, so the button offers to take it again, not to place it.
  hold.LoseTarget();
  HoldObject::ShowHud(HoldObject::HudPart::Interact, false);
  ShowPlaceTrapTip(false);
}

void Player::OpenChest(LoadableObject& lo) {
  // Every way in (the HUD's button, even one left over from another object, the keyboard, the
  // gamepad) comes here: without a key, or on a chest already opening, nothing happens.
  Chest* chest = lo.GetComponent<Chest>();
  if (!chest || chest->isOpening() || Prefs::SAVE_KEY() < 1) return;
  if (OutlineEffect* effect = OutlineEffect::Instance()) effect->RemoveOutline(lo.outline.Get());
  chest->Open();
  Prefs::SAVE_KEY(Prefs::SAVE_KEY() - 1);
}

void Player::CollectFish(LoadableObject& fish) {
  if (OutlineEffect* effect = OutlineEffect::Instance()) effect->RemoveOutline(fish.outline.Get());
  // Ends tweens still running on the fish before it is hidden.
  Tween::Kill(fish.transform());
  fish.gameObject()->SetActive(false);
  // The fish counts once its icon lands on the counter.
  auto land = [] { Prefs::SAVE_FISH(Prefs::SAVE_FISH() + 1); };
  UIManager* hud = UIManager::InstanceIfExists();
  const Camera* cam = Camera::main();
  // With no HUD or camera there is no flight to wait for, so the fish counts at once. land reads
  // the saved count when it runs, so several fish in flight each add their own one.
  if (hud && cam)
    hud->DoFlyFish(cam->WorldToScreenPoint(fish.transform()->position()), 1, land);
  else
    land();
}

void Player::Grab() {
  if (!_canControl) return;
  HoldObject* hold = holdObject.Get();
  if (!hold) return;
  // Traps are taken with Interact and laid on a trail, never thrown: a Grab button left over from
  // another object neither picks one up without its ad nor throws a carried one.
  const LoadableObject* aimed = interactingObject.Get();
  if (hold->CarriesTrap() || (!hold->Busy && aimed && aimed->type == ObjectType::SpecialObject))
    return;
  if (hold->Busy) {
    hold->DropItem(true);
    HoldObject::ShowHud(HoldObject::HudPart::TapAnywhere, false);
    return;
  }
  // Only what the Grab button is offered for is picked up (not the cage, the TV, a chest, a cat
  // bed), also through a button left showing from the object aimed at before.
  const LoadableObject* target = interactingObject.Get();
  if (!target || !HoldObject::OfferFor(target->type, Prefs::SAVE_KEY()).grab) return;
  hold->CarryItem();
  // The hint asks for a throw: only when something was picked up.
  if (hold->Busy) HoldObject::ShowHud(HoldObject::HudPart::TapAnywhere, true);
}

void Player::Attack() {
  if (cooldown) return;
  const Camera* cam = Camera::main();
  if (!usingSpecialItem) {
    Play(SoundNames::CatSwoosh);
    Fire(animator, kPush);
    if (cam && Physics::Raycast(cam->transform()->position(), cam->transform()->forward(), hit,
                                kPushRange, LayerMask::GetMask("Doduze")))
      if (Doduze* doduze = DoduzeHit()) {
        doduze->Angry();
        return;
      }
    // A balloon is reached at the grab range: the aim that found it looks 2 m ahead.
    if (LoadableObject* lo = interactingObject.Get(); lo && lo->type == ObjectType::Balloon)
      if (Balloon* balloon = lo->GetComponent<Balloon>()) balloon->Break();
    return;
  }
  // Triggers do not stop a shot: the route arrows and trap spots lie on the thieves' layer.
  const bool struck =
      cam && Physics::Raycast(cam->transform()->position(), cam->transform()->forward(), hit,
                              kSpecialRange, LayerMask::GetMask("Doduze", "Thief"),
                              QueryTriggerInteraction::Ignore);
  switch (usingSpecialType) {
    case SpecialType::Gas:
      Play(SoundNames::FlameFire);
      if (ParticleSystem* p = gasEffect.Get()) p->Play();
      break;
    case SpecialType::GunElectric:
      Play(SoundNames::ElectricFire);
      break;
    case SpecialType::Cannon:
      StartCoroutine(IEPlayBlastEffect());
      break;
    case SpecialType::Beehive:
      break;
  }
  if (struck) {
    if (Doduze* doduze = DoduzeHit()) doduze->ReactSpecialObject(usingSpecialType);
    if (const GameObject* struckObject = hit.gameObject())
      if (Thief* thief = struckObject->GetComponent<Thief>())
        thief->ReactSpecialObject(usingSpecialType);
  }
  StartCoroutine(IEUnEquipSpecialItem(usingSpecialType == SpecialType::Cannon ? kCannonPutAway
                                                                              : kSpecialPutAway));
}

Routine Player::IEUnEquipSpecialItem(float delay) {
  cooldown = true;
  co_await WaitForSeconds(delay);
  EquipSpecialItem(usingSpecialType, false);
  // Cleared after the item is gone, so the next attack is a paw push.
  cooldown = false;
}

Routine Player::IEPlayBlastEffect() {
  for (int shot = 0; shot < kCannonShots; ++shot) {
    // The first duck leaves at once; the wait stands only between shots.
    if (shot > 0) co_await WaitForSeconds(kCannonShotGap);
    // Without a pool, a duck or a muzzle nothing is launched, but the shot is still heard and its
    // blast shown.
    if (ItemPoolManager* pool = duckPool.Get())
      if (ItemPool* duck = pool->GetInstance(nullptr)) {
        if (const Transform* muzzle = spawnPos.Get()) {
          duck->transform()->SetPosition(muzzle->position());
          if (Rigidbody* body = duck->GetComponent<Rigidbody>())
            body->AddForce(muzzle->forward() * kDuckImpulse, ForceMode::Impulse);
        }
      }
    Play(SoundNames::CannonShot);
    if (ParticleSystem* p = cannonExplosionEffect.Get()) {
      // Stopped first so that each shot restarts the blast, even if the last one is still playing.
      p->Stop(true);
      p->Play();
    }
  }
}

Doduze* Player::DoduzeHit() const {
  // hit is shared by both attacks and means something only right after a ray that struck, which is
  // when Attack calls this.
  const GameObject* struck = hit.gameObject();
  return struck ? struck->GetComponent<Doduze>() : nullptr;
}

GameObject* Player::SpecialObjectOf(SpecialType type) const {
  switch (type) {
    case SpecialType::Gas:
      return gasObject.Get();
    case SpecialType::Beehive:
      return beehiveObject.Get();
    case SpecialType::GunElectric:
      return gunObject.Get();
    case SpecialType::Cannon:
      return cannonObject.Get();
  }
  return nullptr;
}

void Player::EquipSpecialItem(SpecialType type, bool equip) {
  if (HoldObject* hold = holdObject.Get(); equip && hold && hold->Busy) {
    if (hold->CarriesTrap()) ShowPlaceTrapTip(false);
    hold->DropItem(true);
  }
  usingSpecialItem = equip;
  usingSpecialType = type;
  if (GameObject* item = SpecialObjectOf(type)) item->SetActive(equip);
}

void Player::UnEquipCurrentSpecialItem() {
  // usingSpecialType keeps its last value after an item is put away, so the flag alone tells
  // whether one is out.
  if (usingSpecialItem) EquipSpecialItem(usingSpecialType, false);
}

void Player::BeAttacked() {
  // With control off no drag can pull the view away from Doduze. FaceTheView still runs and turns
  // the body after the view.
  _canControl = false;
  if (MouseLookCam* look = mouseLookCam.Get()) look->SetCamBeAttacked();
}

void Player::DealDmg() {
  Fire(headAnimator, kFall);
  StartCoroutine(IEFall());
}

Routine Player::IEFall() {
  // The fall does not count towards the ad timer.
  if (ManagerAds* ads = ManagerAds::Reach("Player")) ads->StopShowInter();
  UIManager* hud = UIManager::InstanceIfExists();
  if (hud) hud->SetActiveCanvas(false);
  Play(SoundNames::CatMeowDead);
  // Both waits use real time, so the fall also finishes while game time stands still.
  co_await WaitForSecondsRealtime(kFallMeowSeconds);
  ScreenTransition* transition = transitionAnimator.Get();
  if (transition) {
    // Must be active first: ScreenTransition::Play returns at once on a hidden object.
    transition->gameObject()->SetActive(true);
    transition->Play();
  }
  // The transition's default times add up to the same 2.5 s. If it is made longer in the scene, it
  // is cut off when its object is hidden below.
  co_await WaitForSecondsRealtime(kFallTransitionSeconds);
  if (transition) transition->gameObject()->SetActive(false);
  if (MouseLookCam* look = mouseLookCam.Get()) look->ResetCam();
  _canControl = true;
  // Looked up again, since the HUD may have changed during the waits.
  if (UIManager* shown = UIManager::InstanceIfExists()) shown->SetActiveCanvas(true);
  if (ManagerAds* ads = ManagerAds::Reach("Player")) ads->AutoShowInter(false);
}

void Player::GrabAnim() { Fire(animator, kGrab); }

void Player::ResetOriginalSpeed() {
  const HoldObject* hold = holdObject.Get();
  // Either the carry speed (1.2 by default) or the one Awake recorded; a speed set through
  // ChangeSpeed is dropped.
  playerSpeed = hold && hold->Busy ? hold->CarryMovementSpeed : _originalRunningSpeed;
}

void Player::ReturnToSpawnPoint() {
  CharacterController* cc = controller.Get();
  // The cat is placed directly and not through Move, so the controller is off for the jump and has
  // to come back on afterwards. Without a spawn point the cat keeps its place but is still turned
  // and given control.
  if (cc) cc->SetEnabled(false);
  if (const Transform* spawn = spawnPoint.Get()) transform()->SetPosition(spawn->position());
  transform()->SetRotation(Quat::identity);
  if (cc) cc->SetEnabled(true);
  if (MouseLookCam* look = mouseLookCam.Get()) look->ResetCam();
  _canControl = true;
}

void Player::LookAtTarget(Transform* target) {
  Transform* model = playerTf.Get();
  if (!model || !target) return;
  model->SetRotation(Quat::LookRotation(target->position() - model->position(), Vec3::up));
  model->SetRotation(Quat::Euler(0.f, Quat::EulerAngles(transform()->rotation()).y, 0.f));
}

void Player::AutoMeow() { StartCoroutine(IEAutoMeow()); }

Routine Player::IEAutoMeow() {
  while (true) {
    co_await WaitForSeconds(
        static_cast<float>(Random::RangeInclusive(kMeowMinSeconds, kMeowMaxSeconds)));
    // Without control this meow is skipped but the loop goes on, with a new wait of 5 to 29
    // seconds each round. The number 1 to 4 added to the prefix picks the sound.
    if (_canControl)
      Play(SoundNames::MeowIdlePrefix + std::to_string(Random::RangeInclusive(1, 4)));
  }
}

}  // namespace hc
