/*
 * Turns world-space triangles into a Detour mesh of one tile. The triangles become a voxel
 * heightfield, which is filtered for steps, ledges and headroom, shrunk by the agent's radius,
 * split into regions, outlined and cut into polygons with height detail; each stage reads the
 * result of an earlier one. A failed stage returns null with a reason, and the owning pointers
 * free what was made so far. The hash lets the caller recognise input it has already built.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/nav/NavMesh.h"

namespace hc {
namespace {

// Recast's structures, freed by its own functions.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast's area ids: 0 is "no ground"; our walkable area n is n + 1.
unsigned char RecastArea(uint8_t area) {
  // The shift keeps area 0 apart from RC_NULL_AREA, which is 0 as well: area 0 becomes 1 and area
  // 15 becomes 16.
  return area == NavArea::kNotWalkable || area >= NavArea::kCount
             ? RC_NULL_AREA
             : static_cast<unsigned char>(area + 1);
}

}  // namespace

// Defined here because the header only forward-declares dtNavMesh.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

uint64_t NavMeshInput::Hash(const NavMeshBuildSettings& s) const {
  // FNV-1a over the raw bytes: the same geometry with the same settings gives the same mesh.
  uint64_t h = 1469598103934665603ull;
  // Order counts: the same triangles gathered in another order give another hash, and so a new
  // build. The multiplication is meant to wrap around.
  auto mix = [&h](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(vertices.data(), vertices.size() * sizeof(Vector3));
  mix(indices.data(), indices.size() * sizeof(int));
  mix(areas.data(), areas.size());
  // Works on raw bytes because the settings are all floats, without padding. A member of another
  // size could bring in padding bytes of no fixed value, and equal settings would then hash
  // differently.
  mix(&s, sizeof(s));
  return h;
}

NavMeshData BuildNavMesh(const NavMeshInput& in, const NavMeshBuildSettings& s,
                         std::string& error) {
  const int triangles = static_cast<int>(in.indices.size() / 3);
  // The area count must match, as in.areas is indexed by triangle further down.
  if (triangles == 0 || static_cast<int>(in.areas.size()) != triangles) {
    error = "no triangles to build from";
    return nullptr;
  }
  // Recast reads a flat run of x, y, z, so Vector3 must stay three packed floats.
  const float* verts = &in.vertices[0].x;
  const int nverts = static_cast<int>(in.vertices.size());

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so the mesh does not promise more than the
  // agent can do. With the defaults, 1.8 m is 36 cells, 0.3 m of climb is 6, and a radius of 0.25
  // m is 2.5 cells, taken as 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Recast wants a cell count, the settings give a width: 8 cells across becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
  // Detour's own limit per polygon; it refuses meshes with more.
  cfg.maxVertsPerPoly = 6;
  // Recast takes world units here: 6 cells of 0.1 m give a sample every 0.6 m. Below 0.9 cells
  // sampling is off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // False turns off Recast's logging and timers, so `error` is the only report of a failure.
  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = "the heightfield could not be made (" + std::to_string(cfg.width) + " x " +
            std::to_string(cfg.height) + " cells)";
    return nullptr;
  }
  // Ground counts where it is flat enough; everything else is rasterized too, so that walls and
  // furniture cut the walkable area.
  const float walkableY = std::cos(cfg.walkableSlopeAngle / 180.f * RC_PI);
  std::vector<unsigned char> areas(triangles);
  for (int t = 0; t < triangles; ++t) {
    const Vector3& a = in.vertices[in.indices[3 * t]];
    const Vector3& b = in.vertices[in.indices[3 * t + 1]];
    const Vector3& c = in.vertices[in.indices[3 * t + 2]];
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The normal's y is the cosine of the slope: at a 45 degree limit the threshold is about
    // 0.707, so a 40 degree ramp (0.766) passes. Undersides have a negative y and fail, which
    // makes the winding of ground triangles matter. The length test comes first to keep degenerate
    // triangles from dividing by zero.
    bool flat = len > 1e-12f && n.y / len > walkableY;
    areas[t] = flat ? RecastArea(in.areas[t]) : RC_NULL_AREA;
  }
  if (!rcRasterizeTriangles(&ctx, verts, nverts, in.indices.data(), areas.data(), triangles, *solid,
                            cfg.walkableClimb)) {
    error = "rasterizing the triangles failed";
    return nullptr;
  }
  // This filter can make a blocking span walkable when it rises no more than the climb above
  // walkable ground, such as a kerb. It runs first so that the spans it adds still go through the
  // ledge and headroom tests.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  // The order is fixed: erosion has to shrink the ground before distances are measured, and the
  // regions grow from the distance field. The border size is 0 because there are no neighbouring
  // tiles.
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building the walkable regions failed";
    return nullptr;
  }
  // The later stages read only the compact heightfield, so this memory can go early.
  solid.reset();
  std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "tracing the region outlines failed";
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
    error = "building the polygons failed";
    return nullptr;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = "building the height detail failed";
    return nullptr;
  }
  // Recast does not count an empty result as a failure, so it is caught here.
  if (poly->npolys == 0) {
    error = "no walkable ground is left (too steep, too low under a ceiling, or too narrow)";
    return nullptr;
  }
  // Queries filter on flags: area n is flag bit n.
  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_NULL_AREA
                         ? 0
                         : static_cast<unsigned short>(1u << (poly->areas[i] - 1));

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  // These keep the shifted ids, so NavMeshSystem sets costs at area + 1 and subtracts one when it
  // reports a hit's mask.
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // In metres, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour could not take the polygons (too many vertices for one tile?)";
    return nullptr;
  }
  NavMeshData mesh(dtAllocNavMesh());
  // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds and frees it with the tile.
  // Until then it belongs to this function, so the failure branch frees it.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "Detour could not load the mesh";
    return nullptr;
  }
  return mesh;
}

}  // namespace hc
