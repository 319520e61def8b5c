#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/physics/Physics.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Components/Object/LoadableObject.h"

namespace hc {

class Joystick;
class Player;

// The cat's grab and carry, beside Player on the cat: aims at the interactive object under the
// screen centre and outlines it, picks it up (shrunk at a carry point, or a letter before the
// eyes) and throws it towards a tap or straight ahead.
class HoldObject : public MonoBehaviour {
 public:
  static constexpr float kGrabRange = 2.f;      // metres along the view to an object in reach
  static constexpr float kAimRange = 100.f;     // metres the tap's ray looks for what it aims at
  static constexpr float kThrowLift = 0.5f;     // world-up added to the aim before normalising
  static constexpr float kTrapSpotRange = 2.f;  // metres along the view to a spot for a trap
  static constexpr int kLabelCount = 9;

  // What the HUD offers for an aimed object: the Interact button with a label (an index of
  // interactString), the Grab button, or only the outline.
  struct Offer {
    bool interact = false;
    int label = -1;
    bool grab = false;
    bool outline = true;
  };

  float CarryMovementSpeed = 1.2f;  // metres a second while carrying
  bool Busy = false;                // an item is carried
  Ref<Transform> CarryPosition, CarryBigPosition, CarryLetterPosition;
  // The written page shown over a letter once it is before the eyes, until it is put away.
  Ref<GameObject> letterPage;
  Ref<GameObject> CurrentItem;
  Ref<LoadableObject> CurrentLoadableObject;
  Ref<Player> player;          // the Player on this object when the scene leaves it unset
  Ref<GameObject> _closeItem;  // the object aimed at and outlined
  // The movement stick ("movement" when the scene leaves it unset): its touch area is switched
  // while carrying, and a finger on it blocks tap-to-throw.
  Ref<Joystick> movementJoystick;
  std::vector<std::string> interactString = DefaultInteractStrings();  // kLabelCount keys
  std::vector<std::string> interactLocalizeString;  // the same, in the current language
  RaycastHit hitThief;  // the last look for a trap spot while a trap is carried
  RaycastHit hit;
  float carryScale = 0.5f;      // Normal objects while carried
  float carryBigScale = 0.25f;  // Big objects while carried

  static void Describe(Fields<HoldObject>& f);

  void OnEnable() override;
  void OnDisable() override;

  // The frame's step, called by the cat while under control without a special item.
  void UpdateHold();
  void UpdateGrab();
  void UpdateCage();
  // Picks up the aimed object (nothing when busy or when nothing is aimed at).
  void CarryItem();
  // Picks up `itemToCarry` (a trap just taken), whatever is aimed at; nothing when busy.
  void CarryObject(GameObject* itemToCarry);
  void CarryItem(GameObject* itemToCarry);
  void ShowLetterPage(bool on);
  // Ends the carry: throws straight ahead with forceCenterScreen, else towards the pointer.
  void DropItem(bool forceCenterScreen);
  void DropCarryItem(bool forceCenterScreen);
  // Ends the carry without a throw: the object is let go at `at`, to physics (a trap laid).
  void PlaceItem(const Vector3& at);
  // Reports a throw to the main quest and the side quests it counts for.
  static void CheckQuestProcess(const LoadableObject& lo);

  // The HUD row for an object of this kind; a chest's row depends on the keys held.
  static Offer OfferFor(ObjectType type, int keys);
  // The row for this object: a trap of the night offers "Grab Trap", with the ad badge while it is
  // locked (`adBadge`); every other object the row of its kind.
  static Offer OfferFor(const LoadableObject& lo, int keys, bool* adBadge = nullptr);
  // The carried object is a trap (a SpecialObject).
  bool CarriesTrap() const;
  // The last look for a trap spot struck a route arrow or a trap spot (tag "NavigationArrow").
  bool TrapSpotInSight() const;
  // The entry keys of the nine labels, in label order.
  static std::vector<std::string> DefaultInteractStrings() {
    return {"Lock Up", "Read Letter", "Sleep",     "Use Water", "Open",
            "Grab",    "Play",        "Grab Trap", "Place Here"};
  }
  // The way a throw aimed along `aim` (a unit vector) flies: lifted by half of world up, then
  // made unit (zero when the sum vanishes).
  static Vector3 ThrowDirection(const Vector3& aim);
  // The text of label `index` in the current language ("" until the table has loaded).
  const std::string& Label(int index) const;
  Vector3 lastThrowDirection() const { return lastThrow_; }

  // Drops the aim: no object outlined, nothing for the cat to act on.
  void LoseTarget();

  // The HUD's parts the carry switches (nothing when the scene has no HUD).
  enum class HudPart { Interact, Grab, TapAnywhere, CenterMarker };
  static void ShowHud(HudPart part, bool on);
  // The Interact button with this text, its ad badge shown only with `adBadge`.
  static void ShowInteract(const std::string& text, bool adBadge = false);

 private:
  Routine LoadStrings();
  Player* Cat();
  Joystick* Stick();
  void SetOutline(LoadableObject* lo, bool on);
  // The camera's ray along the view, 2 m, against interactive objects, into `hit`.
  bool AimAtInteractable();
  // While a trap is carried: the camera's ray along the view, 2 m, against the "Thief" layer,
  // offers "Place Here" over a route arrow or a trap spot.
  void LookForTrapSpot();
  // The paws are free again: nothing carried, control and the running speed back.
  void EndCarry();

  LocalizedStrings strings_;
  Vector3 lastThrow_{0};
};

}  // namespace hc
