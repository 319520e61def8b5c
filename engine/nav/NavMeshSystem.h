#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace hc {

class NavMeshAgent;

// The navigation mesh of the loaded scenes and the crowd of agents walking it.
//
// The mesh is built from the walkable NavMeshSource colliders and the other static colliders (as
// obstacles) when a scene has been built, and again on the first use after a source was switched
// on or off. Built meshes are kept by a hash of their input geometry and settings, so loading a
// scene again, or switching a source off and on, costs a hash and not a Recast run.
//
// Agents are updated after Update and the routines (the animation phase): paths asked for during
// the frame are computed first, then the crowd moves by the frame's game time.
class NavMeshSystem final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Navigation;
  NavMeshSystem();
  ~NavMeshSystem() override;

  static NavMeshSystem& Get();

  void SceneBuilt(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;
  void Animate(float deltaTime, float unscaledDeltaTime) override;

  const NavMeshBuildSettings& settings() const { return settings_; }
  // The geometry may have changed: the next use looks again.
  void MarkDirty() { dirty_ = true; }
  // Brings the mesh up to date with the loaded scenes now. False when there is no mesh.
  bool EnsureMesh();

  struct Stats {
    int builds = 0;     // Recast runs
    int cacheHits = 0;  // rebuilds answered from the cache
    int polygons = 0;   // in the current mesh
    int agents = 0;     // in the crowd
  };
  Stats stats() const;

  // Paths and samples as NavMesh offers them, plus the polygons a crowd agent follows.
  struct Route {
    NavMeshPath path;
    std::vector<uint32_t> polys;
    Vector3 end{0};
  };
  bool FindPath(const Vector3& from, const Vector3& to, int areaMask, Route& out);
  bool Sample(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit);
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const;

 private:
  friend class NavMeshAgent;
  struct CacheEntry {
    uint64_t hash;
    std::shared_ptr<dtNavMesh> mesh;
  };

  void Gather(NavMeshInput& input) const;
  void Install(std::shared_ptr<dtNavMesh> mesh);
  void MakeFilter(int areaMask, dtQueryFilter& filter) const;
  int FilterIndexFor(int areaMask);

  void AddAgent(NavMeshAgent* agent);
  void RemoveAgent(NavMeshAgent* agent);
  void PlaceAgent(NavMeshAgent* agent, const Vector3& position);
  void UpdateAgentParams(NavMeshAgent* agent);
  void StartPath(NavMeshAgent* agent);
  void FollowUp(NavMeshAgent* agent, float deltaTime);

  NavMeshBuildSettings settings_;
  bool dirty_ = true;
  uint64_t currentHash_ = 0;
  std::vector<CacheEntry> cache_;
  std::shared_ptr<dtNavMesh> mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  std::vector<NavMeshAgent*> agents_;
  std::array<float, NavArea::kCount> areaCosts_;
  std::vector<int> filterMasks_;  // crowd filter slot -> area mask
  int builds_ = 0;
  int cacheHits_ = 0;
  bool warnedEmpty_ = false;
};

}  // namespace hc
