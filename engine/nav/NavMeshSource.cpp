/*
 * Changes to a source only mark the mesh dirty; NavMeshSystem gathers the geometry again when the
 * mesh is next needed, so several changes in a row cost one look.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace hc {

void NavMeshSource::SetArea(int area) {
  if (area < 0 || area >= NavArea::kCount) {
    Log::Error("NavMeshSource", gameObject() ? " on '" + gameObject()->name + "'" : std::string(),
               ": area ", area, " does not exist (0 to 15); using 0, \"Walkable\"");
    area = NavArea::kWalkable;
  }
  // Compared after the correction: 20 on a source already at 0 becomes 0 and marks nothing.
  if (area == area_) return;
  area_ = area;
  if (isLive()) NavMeshSystem::Get().MarkDirty();
}

void NavMeshSource::OnEnable() { NavMeshSystem::Get().MarkDirty(); }

void NavMeshSource::OnDisable() {
  if (Engine::Exists()) NavMeshSystem::Get().MarkDirty();
}

void NavMeshSource::Describe(Fields<NavMeshSource>& f) {
  f.Prop("area", &NavMeshSource::area, &NavMeshSource::SetArea).Range(0, NavArea::kCount - 1);
}

}  // namespace hc
