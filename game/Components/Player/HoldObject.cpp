/*
 * Finds what the camera points at, offers the matching HUD button, and carries the object until it
 * is thrown or placed. UpdateHold drives each frame: with free paws it runs UpdateGrab, which
 * keeps the aimed object in _closeItem, and CarryItem moves that object on to CurrentItem and
 * CurrentLoadableObject. DropItem and PlaceItem clear Busy first and use the two Current
 * references until EndCarry empties them and gives back control and speed. Busy divides the two
 * halves: CarryObject refuses while it is set, DropItem and PlaceItem while it is clear.
 */
#include "game/Components/Player/HoldObject.h"

#include "engine/core/Input.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/Components/GameManager.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/Object/ZudeRuzev/ZudeRuzevSpecialObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/Prism.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"
#include "game/Outline/OutlineEffect.h"
#include "game/Utils/Prefs.h"

namespace hc {

namespace {
constexpr const char* kMovementStick = "movement";
// Label indices of interactString.
enum Label {
  // The order must match the keys of interactString, because Label() indexes the localized list
  // with these numbers: LockUp is 0, and PlaceHere is 8, the last of nine.
  LockUp = 0,
  ReadLetter,
  Sleep,
  UseWater,
  Open,
  GrabLabel,
  PlayLabel,
  GrabTrap,
  PlaceHere
};
constexpr const char* kTrapSpotTag = "NavigationArrow";
}  // namespace

void HoldObject::Describe(Fields<HoldObject>& f) {
  f.Add("CarryMovementSpeed", &HoldObject::CarryMovementSpeed)
      .Add("CarryPosition", &HoldObject::CarryPosition)
      .Add("CarryBigPosition", &HoldObject::CarryBigPosition)
      .Add("CarryLetterPosition", &HoldObject::CarryLetterPosition)
      .Add("letterPage", &HoldObject::letterPage)
      .Add("player", &HoldObject::player)
      .Add("movementJoystick", &HoldObject::movementJoystick)
      .Add("interactString", &HoldObject::interactString)
      .Length(kLabelCount, kLabelCount)
      .Add("carryScale", &HoldObject::carryScale)
      .Add("carryBigScale", &HoldObject::carryBigScale);
}

void HoldObject::OnEnable() {
  strings_.Enable(this, [this] { return LoadStrings(); });
}
void HoldObject::OnDisable() { strings_.Disable(); }

Routine HoldObject::LoadStrings() {
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) {
    // Emptied before filling, so that a repeated load replaces the entries instead of appending
    // nine more. Walking interactString in order keeps each text at the index of its label.
    interactLocalizeString.clear();
    for (const std::string& key : interactString)
      interactLocalizeString.push_back(LocalizedStrings::GetLocalizedString(table, key));
  });
}

const std::string& HoldObject::Label(int index) const {
  // Static because the function returns a reference: a local string would be gone before the
  // caller reads it.
  static const std::string none;
  if (index < 0 || index >= static_cast<int>(interactLocalizeString.size())) return none;
  return interactLocalizeString[static_cast<size_t>(index)];
}

Player* HoldObject::Cat() {
  // Looked up on first use and then kept. The result can still be null when the object has no
  // Player, so callers test it.
  if (!player) player = GetComponent<Player>();
  return player.Get();
}

Joystick* HoldObject::Stick() {
  if (!movementJoystick) movementJoystick = Joystick::Find(kMovementStick);
  return movementJoystick.Get();
}

void HoldObject::SetOutline(LoadableObject* lo, bool on) {
  OutlineEffect* effect = OutlineEffect::Instance();
  // Accepts a null object, so callers can pass the result of GetComponent straight in.
  if (!effect || !lo) return;
  if (on)
    effect->AddOutline(lo->outline.Get());
  else
    effect->RemoveOutline(lo->outline.Get());
}

namespace {
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.Get()) o->SetActive(on);
}
void Show(const Ref<Button>& b, bool on) {
  if (Button* o = b.Get()) o->gameObject()->SetActive(on);
}
}  // namespace

void HoldObject::ShowInteract(const std::string& text, bool adBadge) {
  UIManager* hud = UIManager::InstanceIfExists();
  if (!hud) return;
  if (Text* label = hud->InteractButtonText.Get()) UpdateLocalize::SetText(*label, text);
  Show(hud->InteractButton, true);
  // Set on each call, not only when a badge is wanted, so the badge of a locked trap disappears
  // when the next object is offered.
  Show(hud->InteractButtonAdsObject, adBadge);
}

void HoldObject::ShowHud(HudPart part, bool on) {
  UIManager* hud = UIManager::InstanceIfExists();
  if (!hud) return;
  switch (part) {
    case HudPart::Interact:
      Show(hud->InteractButton, on);
      break;
    case HudPart::Grab:
      Show(hud->GrabButton, on);
      break;
    case HudPart::TapAnywhere:
      Show(hud->TapAnywhereObject, on);
      break;
    case HudPart::CenterMarker:
      Show(hud->CenterObject, on);
      break;
  }
}

// The braces fill interact, label, grab and outline in that order. An empty Offer keeps the
// defaults, which means an outline with no button, while kinds without a case of their own get the
// Grab button and no label.
HoldObject::Offer HoldObject::OfferFor(ObjectType type, int keys) {
  switch (type) {
    case ObjectType::Letter:
      return {true, ReadLetter, false, true};
    case ObjectType::Fish:
    case ObjectType::TV:
    case ObjectType::Pickable:
      return {true, GrabLabel, false, true};
    case ObjectType::CatBed:
      return {true, Sleep, false, true};
    case ObjectType::Chest:
      // With 0 keys the chest is only outlined; from 1 key on the Interact button shows "Open".
      return keys >= 1 ? Offer{true, Open, false, true} : Offer{};
    case ObjectType::WaterFilter:
      return {true, UseWater, false, true};
    case ObjectType::Cage:
      return {true, LockUp, false, true};
    case ObjectType::MiniGame:
      return {true, PlayLabel, false, true};
    case ObjectType::SpecialObject:
    case ObjectType::Key:
    case ObjectType::Balloon:
      return {};
    default:
      return {false, -1, true, true};
  }
}

HoldObject::Offer HoldObject::OfferFor(const LoadableObject& lo, int keys, bool* adBadge) {
  if (adBadge) *adBadge = false;
  // A SpecialObject without the trap component falls through to the row of its kind, which is an
  // outline alone.
  if (lo.type == ObjectType::SpecialObject)
    if (const auto* trap = lo.GetComponent<ZudeRuzevSpecialObject>()) {
      if (adBadge) *adBadge = !trap->IsOwnedByWatchAds();
      return {true, GrabTrap, false, true};
    }
  return OfferFor(lo.type, keys);
}

bool HoldObject::CarriesTrap() const {
  const LoadableObject* carried = CurrentLoadableObject.Get();
  return Busy && carried && carried->type == ObjectType::SpecialObject;
}

// Casts no ray itself but judges the hit stored by LookForTrapSpot. A spot hidden since that look
// no longer counts, because it must still be active.
bool HoldObject::TrapSpotInSight() const {
  const GameObject* spot = hitThief.gameObject();
  return spot && spot->activeInHierarchy() && spot->CompareTag(kTrapSpotTag);
}

void HoldObject::LookForTrapSpot() {
  const Camera* cam = Camera::main();
  static const int thiefLayer = LayerMask::GetMask("Thief");
  if (!cam || !Physics::Raycast(cam->transform()->position(), cam->transform()->forward(), hitThief,
                                kTrapSpotRange, thiefLayer)) {
    // Emptied on a miss, so that TrapSpotInSight does not go on answering from an earlier hit.
    hitThief = {};
    ShowHud(HudPart::Interact, false);
    return;
  }
  // A thief in the way changes nothing on the HUD.
  if (TrapSpotInSight()) ShowInteract(Label(PlaceHere));
}

// A level aim of (0, 0, 1) becomes (0, 0.5, 1), about 1.118 long, and so flies along (0, 0.447,
// 0.894). The length test keeps a sum near zero from being divided by its own length.
Vector3 HoldObject::ThrowDirection(const Vector3& aim) {
  const Vector3 lifted = aim + Vec3::up * kThrowLift;
  return Vec3::Magnitude(lifted) < 1e-5f ? Vector3(0) : Vec3::Normalized(lifted);
}

void HoldObject::UpdateHold() {
  if (CarriesTrap()) LookForTrapSpot();
  // Tap-to-throw: a release of the primary pointer away from the HUD and the stick, not the end
  // of a look drag (the look flag is cleared only at the end of this frame).
  if (Input::GetMouseButtonUp(0) && Busy) {
    const EventSystem* events = EventSystem::current();
    const Vector3 p = Input::mousePosition();
    // Any UI element under the pointer makes the release a press on the HUD and not a throw.
    // Without an event system nothing can be hit, and the tap counts.
    const bool overUi = events && !events->RaycastAll(Vector2(p.x, p.y)).empty();
    const Joystick* stick = Stick();
    const MouseLookCam* look = Cat() ? Cat()->mouseLookCam.Get() : nullptr;
    // A trap is left out here, so a tap does not throw it.
    if (!overUi && !(stick && stick->isTouched()) && !(look && look->isLooking) && !CarriesTrap()) {
      DropItem(false);
      ShowHud(HudPart::TapAnywhere, false);
    }
  }
  // Busy is read again after the tap above: a throw has just cleared it, so the search for a new
  // target starts in the same frame.
  if (!Busy)
    UpdateGrab();
  else if (const LoadableObject* carried = CurrentLoadableObject.Get();
           carried && carried->type == ObjectType::Parrot)
    UpdateCage();
}

void HoldObject::LoseTarget() {
  // The outline goes first, while _closeItem still tells which object wears it.
  if (GameObject* close = _closeItem.Get())
    SetOutline(close->GetComponent<LoadableObject>(), false);
  _closeItem = nullptr;
  if (Player* cat = Cat()) cat->interactingObject = nullptr;
}

// A true result also promises that hit.transform() is not null, which UpdateGrab and UpdateCage
// rely on when they dereference it unchecked. Both must read hit before another ray overwrites it;
// DropCarryItem uses the same member.
bool HoldObject::AimAtInteractable() {
  const Camera* cam = Camera::main();
  static const int interactable = LayerMask::GetMask("InteractableObject");
  return cam &&
         Physics::Raycast(cam->transform()->position(), cam->transform()->forward(), hit,
                          kGrabRange, interactable) &&
         hit.transform();
}

void HoldObject::UpdateGrab() {
  if (!AimAtInteractable()) {
    LoseTarget();
    ShowHud(HudPart::Interact, false);
    ShowHud(HudPart::Grab, false);
    return;
  }
  GameObject* target = hit.transform()->gameObject();
  // While the aim rests on one object its offer is worked out once. A key count or trap lock that
  // changes meanwhile shows only after the aim has left and come back.
  if (target == _closeItem.Get()) return;
  if (GameObject* close = _closeItem.Get())
    SetOutline(close->GetComponent<LoadableObject>(), false);
  LoadableObject* lo = target->GetComponent<LoadableObject>();
  if (!lo || lo->InUse) return;
  _closeItem = target;
  if (Player* cat = Cat()) cat->interactingObject = lo;
  // A row shows its own button and leaves the other as it was: only a miss hides both.
  bool adBadge = false;
  const Offer offer = OfferFor(*lo, Prefs::SAVE_KEY(), &adBadge);
  if (offer.interact) ShowInteract(Label(offer.label), adBadge);
  if (offer.grab) ShowHud(HudPart::Grab, true);
  if (offer.outline) SetOutline(lo, true);
}

// Reached from UpdateHold only with a parrot in the paws. The cage goes into interactingCage,
// while _closeItem and interactingObject stay as the pick-up left them.
void HoldObject::UpdateCage() {
  if (!AimAtInteractable()) return;
  LoadableObject* lo = hit.transform()->gameObject()->GetComponent<LoadableObject>();
  Player* cat = Cat();
  if (!cat) return;
  if (lo && !lo->InUse && lo->type == ObjectType::Cage) {
    ShowInteract(Label(LockUp));
    cat->interactingCage = lo;
    SetOutline(lo, true);
  } else {
    cat->interactingCage = nullptr;
  }
}

void HoldObject::CarryItem() {
  // With nothing aimed at there is nothing to carry, and the cat stays free to aim.
  CarryObject(_closeItem.Get());
}

void HoldObject::CarryObject(GameObject* itemToCarry) {
  if (Busy || !itemToCarry) return;
  Busy = true;
  // Paired with SetCustomArea(true) in DropItem and PlaceItem; a new way of ending the carry must
  // switch it back too.
  if (Joystick* stick = Stick()) stick->SetCustomArea(false);
  CarryItem(itemToCarry);
}

void HoldObject::CarryItem(GameObject* itemToCarry) {
  LoadableObject* lo = itemToCarry ? itemToCarry->GetComponent<LoadableObject>() : nullptr;
  Player* cat = Cat();
  if (!lo || !cat) return;
  cat->HoldingObject = true;
  // Control is withheld while the item is set up and decided again near the end of this method,
  // where a letter keeps it off.
  cat->CanControl(false);
  cat->playerSpeed = CarryMovementSpeed;
  lo->Catch();
  cat->GrabAnim();
  Transform* t = itemToCarry->transform();
  // The factor multiplies the scale the object has now: with the default factors a Normal object
  // at scale 2 is carried at 1, and a Big one at 0.5. A letter keeps its size.
  if (lo->sizeType == SizeObjectType::Normal) t->SetLocalScale(t->localScale() * carryScale);
  if (lo->sizeType == SizeObjectType::Big) t->SetLocalScale(t->localScale() * carryBigScale);

  // A hint marker over the object has done its work.
  if (GameManager* game = GameManager::InstanceIfExists()) {
    auto& prisms = game->listPrism;
    for (auto it = prisms.begin(); it != prisms.end(); ++it) {
      Prism* prism = it->Get();
      if (!prism || prism->followTransform.Get() != t) continue;
      // The prism pointer was taken out before the erase, so it can still be used below. The
      // iterator cannot, which is why the loop must end here at the break.
      prisms.erase(it);
      prism->gameObject()->SetActive(false);
      prism->followTransform = nullptr;
      break;
    }
  }

  Transform* point = nullptr;
  bool control = true;
  if (lo->sizeType == SizeObjectType::Letter) {
    point = CarryLetterPosition.Get();
    ShowHud(HudPart::CenterMarker, false);
    ShowHud(HudPart::Interact, false);
    SetOutline(lo, false);  // read, not aimed at: the page shows in its own colours
    lo->ResetPosition(point, true);
    control = false;  // the letter is read until Interact closes it
  } else {
    point = (lo->sizeType == SizeObjectType::Big ? CarryBigPosition : CarryPosition).Get();
    lo->ResetPosition(point, false);
    SetOutline(lo, true);
  }
  CurrentItem = itemToCarry;
  CurrentLoadableObject = lo;
  cat->CanControl(control);
  // A carry point that the scene leaves unset gives null, and the item then keeps the parent it
  // had.
  if (point) t->SetParent(point, true);
}

void HoldObject::ShowLetterPage(bool on) {
  if (GameObject* page = letterPage.Get()) page->SetActive(on);
}

void HoldObject::DropItem(bool forceCenterScreen) {
  if (!Busy) return;
  // Cleared before the throw, so a second call during or after it returns at once.
  Busy = false;
  if (Joystick* stick = Stick()) stick->SetCustomArea(true);
  // On an inactive cat nothing is thrown: the call ends with Busy and the stick switched back.
  if (gameObject()->activeInHierarchy()) DropCarryItem(forceCenterScreen);
}

void HoldObject::CheckQuestProcess(const LoadableObject& lo) {
  QuestManager* quests = QuestManager::InstanceIfExists();
  if (!quests) return;
  // A breakable object counts for Break quests when it is thrown, whether or not it then breaks.
  auto counts = [&lo](const QuestData& q) {
    // A breakable object can count for both a Throw and a Break quest that it fits; an unbreakable
    // one only for the Throw quest.
    return q.Fits(lo.type) && (q.questType == QuestType::Throw ||
                               (q.questType == QuestType::Break && lo.IsBreakable()));
  };
  quests->ReportQuests(counts);
}

void HoldObject::DropCarryItem(bool forceCenterScreen) {
  SoundManager::Instance()->PlaySoundFx(SoundNames::CatSwoosh);
  ShowLetterPage(false);
  Player* cat = Cat();
  if (cat) cat->HoldingObject = false;
  GameObject* item = CurrentItem.Get();
  LoadableObject* lo = CurrentLoadableObject.Get();
  if (item) item->transform()->SetParent(nullptr, true);

  const Camera* cam = Camera::main();
  Vector3 aim = cam ? cam->transform()->forward() : Vec3::forward;
  if (!forceCenterScreen && cam && item) {
    const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
    const Vector3 from = item->transform()->position();
    // The aim point when the ray strikes nothing, or strikes the carried item itself, which may
    // lie under the pointer: 100 m out along the ray.
    Vector3 to = ray.origin + ray.direction * kAimRange;
    if (Physics::Raycast(ray, hit, kAimRange) && hit.gameObject() != item) to = hit.point;
    // Measured from the item and not from the camera, since the item is held off the view axis and
    // would otherwise fly beside the tapped point. An item at (0, 1, 0) and a point at (0, 1, 10)
    // give (0, 0, 1), which ThrowDirection then lifts.
    aim = Vec3::Normalized(to - from);
  }
  lastThrow_ = ThrowDirection(aim);
  if (lo) {
    CheckQuestProcess(*lo);
    lo->Drop(lastThrow_);
    SetOutline(lo, false);
  }
  EndCarry();
}

// Unlike a drop, this plays no swoosh, reports nothing to the quests and gives no throw direction:
// the object gets Release instead of Drop.
void HoldObject::PlaceItem(const Vector3& at) {
  if (!Busy) return;
  Busy = false;
  if (Joystick* stick = Stick()) stick->SetCustomArea(true);
  if (Player* cat = Cat()) cat->HoldingObject = false;
  if (GameObject* item = CurrentItem.Get()) {
    item->transform()->SetParent(nullptr, true);
    // Moved before Release below, so the object is already at its spot when it is let go.
    item->transform()->SetPosition(at);
  }
  if (LoadableObject* lo = CurrentLoadableObject.Get()) {
    lo->Release();
    SetOutline(lo, false);
  }
  EndCarry();
}

// Must be the last step of a drop or a placing, because both read CurrentItem and
// CurrentLoadableObject up to this call. It undoes the carrying speed and the control that a
// letter withheld.
void HoldObject::EndCarry() {
  CurrentItem = nullptr;
  CurrentLoadableObject = nullptr;
  if (Player* cat = Cat()) {
    cat->CanControl(true);
    cat->ResetOriginalSpeed();
  }
}

}  // namespace hc
