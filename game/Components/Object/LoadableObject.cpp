#include "game/Components/Object/LoadableObject.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "game/Components/Object/BreakPieces.h"

namespace hc {

void LoadableObject::Describe(Fields<LoadableObject>& f) {
  f.Add("InUse", &LoadableObject::InUse)
      .Add("outline", &LoadableObject::outline)
      .Add("sizeType", &LoadableObject::sizeType)
      .Add("type", &LoadableObject::type)
      .Add("ballType", &LoadableObject::ballType)
      // Cached look-ups: a clone finds its own body and collider, not the original's.
      .Internal("_RigidBodyComponent", &LoadableObject::_RigidBodyComponent)
      .Internal("_collider", &LoadableObject::_collider);
}

void LoadableObject::Awake() {
  // The whole tree exists by now (a built scene or a clone wakes its objects at the end), so the
  // first child, when there is one, is the broken version.
  _isBreakable = transform()->childCount() > 0;
  if (!outline) outline = GetComponent<OutlineA>();
  defaultScale = transform()->localScale();
  if (_isBreakable)
    if (auto* pieces = transform()->GetChild(0)->gameObject()->GetComponent<BreakPieces>())
      pieces->Build();
}

Rigidbody* LoadableObject::RigidBodyComponent() {
  if (!_RigidBodyComponent) _RigidBodyComponent = GetComponent<Rigidbody>();
  return _RigidBodyComponent.Get();
}

Collider* LoadableObject::GetCollider() {
  if (!_collider) _collider = GetComponent<Collider>();
  return _collider.Get();
}

}  // namespace hc
