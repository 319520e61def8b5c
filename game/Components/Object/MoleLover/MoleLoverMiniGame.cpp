#include "game/Components/Object/MoleLover/MoleLoverMiniGame.h"

#include "engine/core/Input.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "game/Components/Object/MoleLover/MoleMiniGame.h"

namespace hc {

void MoleLoverMiniGame::UpdateAction() {
  if (!Input::GetMouseButtonDown(0)) return;  // the first touch reports as button 0
  const Camera* cam = Camera::main();
  if (!cam) return;
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, kTapRange,
                        LayerMask::GetMask(kTapLayer)))
    return;
  // The nearest collider decides: a tap on the table in front of a mole hits nothing.
  MoleMiniGame* mole =
      hit.collider ? hit.collider->gameObject()->GetComponent<MoleMiniGame>() : nullptr;
  if (!mole || !mole->canInteract) return;
  mole->Hit();
  ReportProgress();
}

void MoleLoverMiniGame::Describe(Fields<MoleLoverMiniGame>&) {}

}  // namespace hc
