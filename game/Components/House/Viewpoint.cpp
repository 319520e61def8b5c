/*
 * Finds viewpoints by scanning the loaded scenes afresh on each call, with nothing cached, and
 * copies a viewpoint's world pose to a camera.
 */
#include "game/Components/House/Viewpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace hc {

Viewpoint* Viewpoint::Find(std::string_view name) {
  // When several objects share a name, the first in the scan's order wins.
  for (Viewpoint* v : FindObjectsOfType<Viewpoint>(true))
    if (v->gameObject()->name == name) return v;
  return nullptr;
}

std::vector<std::string> Viewpoint::Names() {
  std::vector<std::string> names;
  for (Viewpoint* v : FindObjectsOfType<Viewpoint>(true)) names.push_back(v->gameObject()->name);
  return names;
}

void Viewpoint::Place(Camera& camera) const {
  camera.transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

}  // namespace hc
