/*
 * Switches an item between falling freely and being carried, and remembers the parent it goes back
 * to when dropped.
 */
#include "game/Components/Object/ZudeRuzev/Stuff.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace hc {

void Stuff::Describe(Fields<Stuff>& f) {
  f.Add("collider", &Stuff::collider)
      .Add("rigidBody", &Stuff::rigidBody)
      .Add("defaultParent", &Stuff::defaultParent);
}

void Stuff::Awake() {
  // A parent set by the scene wins. Otherwise the current one is noted before a thief hangs the
  // item from its hand.
  if (!defaultParent) defaultParent = transform()->parent();
}

void Stuff::FindBody() {
  if (!collider) collider = GetComponent<Collider>();
  if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
}

void Stuff::SetActiveGravity(bool active) {
  FindBody();
  if (Rigidbody* body = rigidBody.Get()) {
    body->SetUseGravity(active);
    body->SetIsKinematic(!active);
  }
  if (Collider* c = collider.Get()) c->SetEnabled(active);
}

}  // namespace hc
