#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

// Navigation areas: 16 of them, 0 "Walkable", 1 "Not Walkable" (geometry that only blocks),
// 2 "Jump", the rest free for the game. Area masks are ints with bit n for area n.
struct NavArea {
  static constexpr int kCount = 16;
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;
};

enum class NavMeshPathStatus {
  PathComplete,  // reaches the target
  PathPartial,   // gets as close as the mesh allows: the target is off the mesh or cut off
  PathInvalid    // no path: the start or the target is nowhere near the mesh
};

struct NavMeshPath {
  std::vector<Vector3> corners;  // start first, end last
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // Along the corners.
  float Length() const;
};

struct NavMeshHit {
  Vector3 position{0};  // on a miss: the point that was asked about, unchanged
  float distance = 0;
  int mask = 0;  // the area bit of the polygon found
  bool hit = false;
};

// Queries on the navigation mesh of the loaded scenes (see NavMeshSystem for when it is built).
struct NavMesh {
  static constexpr int AllAreas = -1;

  // The nearest point of the mesh within maxDistance of `sourcePosition`, on the areas of
  // `areaMask`.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  // True when a complete or partial path exists; `path` holds its corners and status either way.
  // Start and target are looked up on the mesh within 0.75 m sideways and 1.5 m up or down.
  static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                            int areaMask, NavMeshPath& path);

  // A path's cost over a polygon is its length there times the area's cost (1 by default).
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);
  // -1 for an unknown name.
  static int GetAreaFromName(std::string_view name);
};

}  // namespace hc
