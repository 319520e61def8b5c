// Navigation in a house-sized level: a 20 × 12 m two-storey house with rooms, doorways, furniture
// and a staircase. A path query from the ground floor to the upper floor (corners included), and
// building the whole navigation mesh with Recast.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"

namespace {

hc::GameObject* Block(const hc::Vector3& center, const hc::Vector3& size, bool ground) {
  hc::GameObject* g = hc::GameObject::Create("block");
  g->transform()->SetPosition(center);
  g->AddComponent<hc::BoxCollider>(size);
  if (ground) g->AddComponent<hc::NavMeshSource>();
  return g;
}

// Floors at y = 0 (22 m long) and y = 3 (14 m); inner walls split each floor into three rooms
// joined by 1 m doors; a 16-step staircase climbs along the back wall; a few pieces of furniture
// stand in every room.
void BuildLevel() {
  const float upper = 3.f;
  for (float y : {0.f, upper}) {
    // The ground floor runs on past the foot of the stairs at x = 10.
    const float x0 = -10.f, x1 = y == 0 ? 12.f : 4.f;
    Block({(x0 + x1) / 2, y - 0.1f, 0}, {x1 - x0, 0.2f, 12}, true);
    // Outer walls.
    Block({(x0 + x1) / 2, y + 1.25f, -6}, {x1 - x0, 2.5f, 0.2f}, false);
    Block({(x0 + x1) / 2, y + 1.25f, 6}, {x1 - x0, 2.5f, 0.2f}, false);
    // Inner walls with a door gap of 1 m at z in [-0.5, 0.5].
    for (float x : {-4.f, 2.f}) {
      if (x >= x1) continue;
      Block({x, y + 1.25f, -3.25f}, {0.2f, 2.5f, 5.5f}, false);
      Block({x, y + 1.25f, 3.25f}, {0.2f, 2.5f, 5.5f}, false);
    }
    // Furniture: a table and a cupboard per room.
    for (float x : {-7.f, -1.f, 5.f}) {
      if (x >= x1) continue;
      Block({x, y + 0.4f, -3.f}, {1.6f, 0.8f, 0.9f}, false);
      Block({x + 1.f, y + 1.f, 4.5f}, {1.2f, 2.f, 0.6f}, false);
    }
  }
  // Stairs from x = 10 down to the upper floor's edge at x = 4, along the back wall.
  for (int i = 1; i <= 15; ++i) {
    float top = 0.2f * static_cast<float>(i);
    Block({10.f - 0.4f * static_cast<float>(i) + 0.2f, top / 2, -5.3f}, {0.4f, top, 1.2f}, true);
  }
}

void BM_PathGroundToUpperFloor(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  BuildLevel();
  hc::NavMeshPath path;
  if (!hc::NavMesh::CalculatePath({-8, 0, 3}, {-8, 3, 3}, hc::NavMesh::AllAreas, path) ||
      path.status != hc::NavMeshPathStatus::PathComplete) {
    state.SkipWithError("the level has no way up");
    return;
  }
  for (auto _ : state) {
    hc::NavMesh::CalculatePath({-8, 0, 3}, {-8, 3, 3}, hc::NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}

void BM_BuildHouseNavMesh(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  hc::Engine engine;
  BuildLevel();
  hc::NavMeshInput input;
  for (hc::Collider* c : hc::FindObjectsOfType<hc::Collider>()) {
    c->AppendTriangles(input.vertices, input.indices);
    input.areas.resize(input.indices.size() / 3, c->GetComponent<hc::NavMeshSource>()
                                                     ? hc::NavArea::kWalkable
                                                     : hc::NavArea::kNotWalkable);
  }
  std::string error;
  for (auto _ : state) {
    hc::NavMeshData mesh = hc::BuildNavMesh(input, hc::NavMeshBuildSettings{}, error);
    if (!mesh) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["triangles"] = static_cast<double>(input.indices.size() / 3);
}

}  // namespace

BENCHMARK(BM_PathGroundToUpperFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildHouseNavMesh)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
