#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;

namespace hc {

// How the mesh is cut out of the geometry: sized for the agent it is meant for.
struct NavMeshBuildSettings {
  float agentRadius = 0.25f;  // kept clear of walls
  float agentHeight = 1.8f;   // clearance needed under ceilings and tables
  float agentClimb = 0.3f;    // steps up to this height join; stairs of 0.2 m risers are walkable
  float agentSlope = 45.f;    // degrees
  float cellSize = 0.1f;      // horizontal resolution, metres
  float cellHeight = 0.05f;   // vertical resolution, metres
  float minRegionSize = 8.f;  // cells across; smaller islands are dropped
  float mergeRegionSize = 20.f;
  float edgeMaxLength = 12.f;        // metres
  float edgeMaxError = 1.3f;         // cells
  float detailSampleDistance = 6.f;  // cells
  float detailSampleMaxError = 1.f;  // cell heights

  friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};

// World-space triangles to build from. Each triangle carries its area: a walkable area for ground,
// or NavArea::kNotWalkable for geometry that only blocks.
struct NavMeshInput {
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::vector<uint8_t> areas;  // one per triangle

  uint64_t Hash(const NavMeshBuildSettings& settings) const;
  bool empty() const { return indices.empty(); }
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshData = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Runs Recast over the input and hands the result to Detour (one tile). On failure returns null
// and says why in `error`.
NavMeshData BuildNavMesh(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                         std::string& error);

}  // namespace hc
