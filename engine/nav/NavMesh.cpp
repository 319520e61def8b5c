/*
 * Passes the navigation queries on to the engine's NavMeshSystem, which owns the mesh and the area
 * costs; only path length and area names are worked out here, so these functions keep no state.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSystem.h"

namespace hc {

float NavMeshPath::Length() const {
  // Stays 0 for a path of no corners or one.
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Vec3::Distance(corners[i - 1], corners[i]);
  return total;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  return NavMeshSystem::Get().Sample(sourcePosition, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                            int areaMask, NavMeshPath& path) {
  NavMeshSystem::Route route;
  bool found = NavMeshSystem::Get().FindPath(sourcePosition, targetPosition, areaMask, route);
  // Moved out on failure too: FindPath resets the route first, so the caller's old corners give
  // way to an empty path marked PathInvalid.
  path = std::move(route.path);
  return found;
}

void NavMesh::SetAreaCost(int area, float cost) { NavMeshSystem::Get().SetAreaCost(area, cost); }

float NavMesh::GetAreaCost(int area) { return NavMeshSystem::Get().AreaCost(area); }

int NavMesh::GetAreaFromName(std::string_view name) {
  if (name == "Walkable") return NavArea::kWalkable;
  if (name == "Not Walkable") return NavArea::kNotWalkable;
  if (name == "Jump") return NavArea::kJump;
  return -1;
}

}  // namespace hc
