/*
 * Opens the special-item popup when the cat enters the trigger, passing the weapon's type as its
 * number.
 */
#include "game/Components/Object/SpecialObject.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/Player.h"
#include "game/Components/UI/UIManager.h"

namespace hc {

void SpecialObject::Describe(Fields<SpecialObject>& f) { f.Add("type", &SpecialObject::type); }

void SpecialObject::OnTriggerEnter(Collider* other) {
  // The search goes up the parents, so a collider on a child of the cat counts as the cat.
  const Player* cat = other ? other->GetComponentInParent<Player>() : nullptr;
  if (!cat || cat->usingSpecialItem) return;
  if (const HoldObject* hold = cat->holdObject.Get(); hold && hold->CurrentLoadableObject) return;
  if (UIManager* hud = UIManager::InstanceIfExists()) hud->OpenSpecialOffer(static_cast<int>(type));
}

}  // namespace hc
