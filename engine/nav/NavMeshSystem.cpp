#include "engine/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace hc {
namespace {

constexpr int kCacheSize = 4;
constexpr int kMaxAgents = 64;
constexpr float kMaxAgentRadius = 2.f;
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 64;
// Path ends are looked up this far from the asked-for points (half sizes, metres): a floor's
// height either way, not the floor above or below.
constexpr float kPathExtents[3] = {0.75f, 1.5f, 0.75f};
// A target whose nearest mesh point is further than this sideways is off the mesh: the path
// there is partial.
constexpr float kOnMeshTolerance = 0.1f;
// An agent this close to the end of its path (or its stopping distance, if larger) has arrived.
constexpr float kArriveDistance = 0.05f;

const float* Dt(const Vector3& v) { return &v.x; }
Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

bool HasBodyAbove(const GameObject& g) {
  for (const Transform* t = g.transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Rigidbody>()) return true;
  return false;
}

}  // namespace

NavMeshSystem::NavMeshSystem()
    : query_(nullptr, &dtFreeNavMeshQuery), crowd_(nullptr, &dtFreeCrowd) {
  areaCosts_.fill(1.f);
}

NavMeshSystem::~NavMeshSystem() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
}

NavMeshSystem& NavMeshSystem::Get() { return Engine::Get().System<NavMeshSystem>(); }

NavMeshSystem::Stats NavMeshSystem::stats() const {
  Stats s;
  s.builds = builds_;
  s.cacheHits = cacheHits_;
  if (mesh_) {
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
      if (const dtMeshTile* tile = m.getTile(i); tile && tile->header)
        s.polygons += tile->header->polyCount;
  }
  for (const NavMeshAgent* a : agents_) s.agents += a->crowdIndex_ >= 0;
  return s;
}

void NavMeshSystem::SceneBuilt(Scene&) {
  // The scene's objects exist but have not woken up: bake now, while the level loads.
  dirty_ = true;
  EnsureMesh();
  // Their sources switching on next does not change the geometry: that look is a hash away.
  dirty_ = true;
}

void NavMeshSystem::SceneUnloading(Scene&) { dirty_ = true; }

// ---- the mesh ----

void NavMeshSystem::Gather(NavMeshInput& in) const {
  detail::ForEachLoadedObject(false, [&](GameObject& g) {
    const NavMeshSource* source = g.GetComponent<NavMeshSource>();
    const bool ground = source && source->enabled();
    // What moves is no part of the mesh, unless marked as ground (a lift, say).
    if (!ground && HasBodyAbove(g)) return true;
    for (const Collider* c : g.GetComponents<Collider>()) {
      if (!c->enabled() || c->isTrigger() || dynamic_cast<const CharacterController*>(c)) continue;
      c->AppendTriangles(in.vertices, in.indices);
      in.areas.resize(in.indices.size() / 3,
                      static_cast<uint8_t>(ground ? source->area() : NavArea::kNotWalkable));
    }
    return true;
  });
  // Without ground there is nothing to walk on, whatever blocks.
  if (std::none_of(in.areas.begin(), in.areas.end(),
                   [](uint8_t a) { return a != NavArea::kNotWalkable; }))
    in = NavMeshInput{};
}

bool NavMeshSystem::EnsureMesh() {
  if (!dirty_) return mesh_ != nullptr;
  dirty_ = false;
  NavMeshInput input;
  Gather(input);
  if (input.empty()) {
    if (mesh_) Install(nullptr);
    currentHash_ = 0;
    return false;
  }
  warnedEmpty_ = false;
  const uint64_t hash = input.Hash(settings_);
  if (mesh_ && hash == currentHash_) return true;
  for (size_t i = 0; i < cache_.size(); ++i) {
    if (cache_[i].hash != hash) continue;
    CacheEntry hit = cache_[i];
    cache_.erase(cache_.begin() + static_cast<long>(i));
    cache_.insert(cache_.begin(), hit);
    ++cacheHits_;
    currentHash_ = hash;
    Install(hit.mesh);
    return true;
  }
  std::string error;
  NavMeshData built = BuildNavMesh(input, settings_, error);
  ++builds_;
  if (!built) {
    Log::Error("NavMesh: building the navigation mesh failed: ", error,
               "; agents stay put and path queries find nothing");
    currentHash_ = 0;
    Install(nullptr);
    return false;
  }
  std::shared_ptr<dtNavMesh> mesh(built.release(), NavMeshDeleter{});
  cache_.insert(cache_.begin(), {hash, mesh});
  if (cache_.size() > kCacheSize) cache_.pop_back();
  currentHash_ = hash;
  Install(mesh);
  return true;
}

void NavMeshSystem::Install(std::shared_ptr<dtNavMesh> mesh) {
  // Crowd agents and the query point into the old mesh: everything is remade around the new one.
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
  }
  crowd_.reset();
  query_.reset();
  mesh_ = std::move(mesh);
  if (!mesh_) return;
  query_.reset(dtAllocNavMeshQuery());
  query_->init(mesh_.get(), kQueryNodes);
  crowd_.reset(dtAllocCrowd());
  crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.get());
  filterMasks_.clear();
  for (NavMeshAgent* a : agents_) {
    const bool wasGoing = a->hasPath_ || a->pathPending_;
    const Vector3 p = a->transform()->position();
    PlaceAgent(a, p - Vector3(0, a->baseOffset, 0));
    a->pathPending_ = wasGoing;  // finds its way again on the new mesh
  }
}

void NavMeshSystem::SetAreaCost(int area, float cost) {
  HC_CHECK(area >= 0 && area < NavArea::kCount && cost >= 1.f, "area ", area,
           " must be 0 to 15 and the cost at least 1, got ", cost, "; nothing changed");
  areaCosts_[area] = cost;
  if (!crowd_) return;
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    MakeFilter(filterMasks_[i], *crowd_->getEditableFilter(static_cast<int>(i)));
}

float NavMeshSystem::AreaCost(int area) const {
  return area >= 0 && area < NavArea::kCount ? areaCosts_[area] : 1.f;
}

void NavMeshSystem::MakeFilter(int areaMask, dtQueryFilter& filter) const {
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  for (int a = 0; a < NavArea::kCount; ++a) filter.setAreaCost(a + 1, areaCosts_[a]);
}

int NavMeshSystem::FilterIndexFor(int areaMask) {
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    if (filterMasks_[i] == areaMask) return static_cast<int>(i);
  if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    Log::Warning("NavMeshAgent: more than ", DT_CROWD_MAX_QUERY_FILTER_TYPE,
                 " different area masks are in use; mask ", areaMask, " walks as mask ",
                 filterMasks_[0]);
    return 0;
  }
  filterMasks_.push_back(areaMask);
  int index = static_cast<int>(filterMasks_.size()) - 1;
  MakeFilter(areaMask, *crowd_->getEditableFilter(index));
  return index;
}

// ---- queries ----

bool NavMeshSystem::Sample(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  hit.position = point;
  if (!EnsureMesh()) {
    if (!warnedEmpty_) {
      Log::Warning("NavMesh: the loaded scenes have no navigation mesh (no NavMeshSource ground)");
      warnedEmpty_ = true;
    }
    return false;
  }
  if (!(maxDistance > 0)) return false;
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(Dt(point), extents, &filter, &ref, nearest);
  if (!ref) return false;
  Vector3 found = FromDt(nearest);
  float d = Vec3::Distance(found, point);
  if (d > maxDistance) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(ref, &area);
  hit.position = found;
  hit.distance = d;
  hit.mask = area > 0 ? 1 << (area - 1) : 0;
  hit.hit = true;
  return true;
}

bool NavMeshSystem::FindPath(const Vector3& from, const Vector3& to, int areaMask, Route& out) {
  out = Route{};
  if (!EnsureMesh()) return false;
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  query_->findNearestPoly(Dt(from), kPathExtents, &filter, &startRef, start);
  query_->findNearestPoly(Dt(to), kPathExtents, &filter, &endRef, end);
  if (!startRef || !endRef) return false;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus status =
      query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(status) || npolys == 0) return false;
  bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  // Cut off from the target: go as near to it as the last polygon allows.
  if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);

  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int ncorners = 0;
  const dtStatus straight = query_->findStraightPath(start, end, polys, npolys, corners, flags,
                                                     refs, &ncorners, kMaxCorners);
  if (dtStatusFailed(straight) || ncorners == 0) return false;
  // More corners than the buffer holds: the corners stop short of the end, so the path as given
  // does not reach it (an agent handed the route still walks the whole corridor).
  const bool cut =
      dtStatusDetail(straight, DT_BUFFER_TOO_SMALL) || !(flags[ncorners - 1] & DT_STRAIGHTPATH_END);
  for (int i = 0; i < ncorners; ++i) out.path.corners.push_back(FromDt(&corners[3 * i]));
  const Vector3 reached = FromDt(end);
  const float off = Vec3::Magnitude(Vector3(reached.x - to.x, 0, reached.z - to.z));
  out.path.status = partial || cut || off > kOnMeshTolerance ? NavMeshPathStatus::PathPartial
                                                             : NavMeshPathStatus::PathComplete;
  out.polys.assign(polys, polys + npolys);
  out.end = reached;
  return true;
}

// ---- agents ----

namespace {

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, int filter) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = Mathf::Clamp(a.radius, 0.01f, kMaxAgentRadius);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.f);
  p.maxSpeed = a.isStopped ? 0.f : std::max(a.speed, 0.f);
  p.collisionQueryRange = p.radius * 12.f;
  p.pathOptimizationRange = p.radius * 30.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // Two slow agents steering round each other on crossing routes can hold each other still for
  // good; an agent without avoidance walks its path whoever is in the way: it looks for no
  // neighbours, so it neither dodges them nor is pushed apart from them.
  if (a.obstacleAvoidanceType == ObstacleAvoidanceType::NoObstacleAvoidance)
    p.collisionQueryRange = 0.f;
  else
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filter);
  p.separationWeight = 2.f;
  return p;
}

}  // namespace

void NavMeshSystem::AddAgent(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
  EnsureMesh();
  const Vector3 p = agent->transform()->position();
  PlaceAgent(agent, p - Vector3(0, agent->baseOffset, 0));
}

void NavMeshSystem::RemoveAgent(NavMeshAgent* agent) {
  if (agent->crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent->crowdIndex_);
  agent->crowdIndex_ = -1;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void NavMeshSystem::PlaceAgent(NavMeshAgent* agent, const Vector3& position) {
  if (agent->crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent->crowdIndex_);
  agent->crowdIndex_ = -1;
  agent->hasPath_ = false;
  agent->arrived_ = false;
  agent->path_.ClearCorners();
  agent->remainingDistance_ = 0;
  agent->velocity_ = Vector3(0);
  if (!crowd_) return;
  agent->filterIndex_ = FilterIndexFor(agent->areaMask);
  dtCrowdAgentParams params = ParamsOf(*agent, agent->filterIndex_);
  int index = crowd_->addAgent(Dt(position), &params);
  if (index < 0) {
    Log::Warning("NavMeshAgent on '", agent->gameObject()->name, "': the crowd is full (",
                 kMaxAgents, " agents); it stays put");
    return;
  }
  agent->crowdIndex_ = index;
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    Log::Warning("NavMeshAgent on '", agent->gameObject()->name,
                 "' is not close enough to the navigation mesh; it stays put");
  }
  agent->poseVersion_ = ~0ull;  // written on the next update
}

void NavMeshSystem::UpdateAgentParams(NavMeshAgent* agent) {
  agent->filterIndex_ = FilterIndexFor(agent->areaMask);
  dtCrowdAgentParams params = ParamsOf(*agent, agent->filterIndex_);
  crowd_->updateAgentParameters(agent->crowdIndex_, &params);
}

void NavMeshSystem::StartPath(NavMeshAgent* agent) {
  agent->pathPending_ = false;
  agent->arrived_ = false;
  const int index = agent->crowdIndex_;
  const dtCrowdAgent* ag = index >= 0 ? crowd_->getAgent(index) : nullptr;
  Route route;
  const bool found = ag && ag->state != DT_CROWDAGENT_STATE_INVALID &&
                     FindPath(FromDt(ag->npos), agent->destination_, agent->areaMask, route);
  agent->path_ = route.path;
  if (!found) {
    agent->hasPath_ = false;
    agent->remainingDistance_ = 0;
    if (ag) crowd_->resetMoveTarget(index);
    return;
  }
  // The crowd is handed the whole route at once, rather than asked to search for it over the
  // next frames: the agent knows its way (and its remaining distance) from this update on.
  dtCrowdAgent* edit = crowd_->getEditableAgent(index);
  edit->corridor.reset(route.polys.front(), edit->npos);
  edit->corridor.setCorridor(Dt(route.end), route.polys.data(),
                             static_cast<int>(route.polys.size()));
  edit->boundary.reset();
  edit->partial = route.path.status == NavMeshPathStatus::PathPartial;
  edit->targetRef = route.polys.back();
  dtVcopy(edit->targetPos, Dt(route.end));
  edit->targetPathqRef = DT_PATHQ_INVALID;
  edit->targetReplan = false;
  edit->targetReplanTime = 0;
  edit->topologyOptTime = 0;
  edit->targetState = DT_CROWDAGENT_TARGET_VALID;
  agent->hasPath_ = true;
  agent->remainingDistance_ = route.path.Length();
}

void NavMeshSystem::FollowUp(NavMeshAgent* agent, float dt) {
  const int index = agent->crowdIndex_;
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  const Vector3 feet = FromDt(ag->npos);
  Vector3 v = FromDt(ag->vel);
  agent->velocity_ = Vec3::SqrMagnitude(v) < 1e-6f ? Vector3(0) : v;

  Transform* t = agent->transform();
  if (agent->updatePosition) {
    Vector3 at = feet + Vector3(0, agent->baseOffset, 0);
    if (Vec3::SqrMagnitude(at - t->position()) > 1e-12f) t->SetPosition(at);
  }
  Vector3 heading(agent->velocity_.x, 0, agent->velocity_.z);
  if (agent->updateRotation && dt > 0 && Vec3::SqrMagnitude(heading) > 1e-4f) {
    Quaternion target = Quat::LookRotation(heading);
    t->SetRotation(Quat::RotateTowards(t->rotation(), target, agent->angularSpeed * dt));
  }
  (void)t->position();  // a clean pose, so a move in code shows as a new version
  agent->poseVersion_ = t->poseVersion();

  if (!agent->hasPath_) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                             ag->corridor.getPathCount(), corners, flags, refs, &n, kMaxCorners);
    NavMeshPath& path = agent->path_;
    path.corners.clear();
    for (int i = 0; i < n; ++i) path.corners.push_back(FromDt(&corners[3 * i]));
    if (path.corners.empty()) path.corners.push_back(feet);
    float remaining = path.Length();
    if (n == kMaxCorners)  // more corners than fit: the rest as the crow flies
      remaining += Vec3::Distance(path.corners.back(), FromDt(ag->corridor.getTarget()));
    // At the very end counts as there: the crowd closes the last centimetres ever more slowly.
    if (remaining <= kArriveDistance) remaining = 0;
    agent->remainingDistance_ = remaining;
    if (remaining <= std::max(agent->stoppingDistance, kArriveDistance)) {
      crowd_->resetMoveTarget(index);  // slows down to a stop at its acceleration
      agent->arrived_ = true;
    }
  } else if (agent->arrived_ && agent->velocity_ == Vector3(0)) {
    agent->hasPath_ = false;  // stopped at the end
  }
}

void NavMeshSystem::Animate(float deltaTime, float) {
  if (agents_.empty()) return;
  EnsureMesh();
  if (!crowd_) return;
  // A snapshot: nothing here runs game code, but an agent list that changes under a loop is a
  // trap for later.
  const std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) {
    Transform* t = a->transform();
    if (a->crowdIndex_ < 0) {
      PlaceAgent(a, t->position() - Vector3(0, a->baseOffset, 0));
    } else if (t->poseVersion() != a->poseVersion_ && a->poseVersion_ != ~0ull) {
      // Moved in code: the agent goes there, and finds its way again from there.
      bool wasGoing = a->hasPath_ || a->pathPending_;
      PlaceAgent(a, t->position() - Vector3(0, a->baseOffset, 0));
      a->pathPending_ = wasGoing;
    }
    if (a->crowdIndex_ >= 0) UpdateAgentParams(a);
  }
  for (NavMeshAgent* a : agents)
    if (a->pathPending_) StartPath(a);
  if (deltaTime > 0) crowd_->update(deltaTime, nullptr);
  for (NavMeshAgent* a : agents)
    if (a->crowdIndex_ >= 0) FollowUp(a, deltaTime);
}

}  // namespace hc
