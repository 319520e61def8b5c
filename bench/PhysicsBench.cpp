// What the engine adds to the libraries it is built on: a world of 100 bouncing balls in a pen
// with 4 patrolling agents, stepped through the engine (a whole 50 Hz frame: sync, Bullet step,
// write-back, contact messages, crowd) and, next to it, the same world stepped on Bullet and
// DetourCrowd directly. The ratio between the two is the engine's overhead.
//
// Both sides run the same fixed number of steps (kSteps, after the same 5 warm-up steps) from a
// freshly built world in every iteration, so they simulate the same stretch of the same scene;
// the time shown is per step, set-up excluded. The raw side clears Bullet's process-wide contact
// callbacks before it builds its world, so nothing the engine side installed runs in it.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kBalls = 100;
constexpr int kAgents = 4;
constexpr float kStep = 0.02f;
constexpr float kHalf = 10.f;  // the pen is 20 × 20 m
constexpr int kSteps = 250;    // five seconds of the scene per iteration, on both sides

using Clock = std::chrono::steady_clock;

hc::Vector3 BallStart(int i) {
  return {-8.f + 1.6f * static_cast<float>(i % 10), 1.f + 0.3f * static_cast<float>(i % 7),
          -8.f + 1.6f * static_cast<float>(i / 10)};
}
hc::Vector3 BallVelocity(int i) {
  return {static_cast<float>(i % 5) - 2.f, 0, static_cast<float>(i % 3) - 1.f};
}
// Agents walk between opposite corners of the pen.
hc::Vector3 Corner(int agent, bool far) {
  float s = far ? 1.f : -1.f;
  return {s * (agent % 2 ? 7.f : -7.f), 0, s * (agent < 2 ? 7.f : -7.f)};
}

struct Box {
  hc::Vector3 center, size;
};
// The pen: a floor and four walls.
std::vector<Box> Pen() {
  return {{{0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf}},
          {{kHalf, 1, 0}, {0.2f, 2, 2 * kHalf}},
          {{-kHalf, 1, 0}, {0.2f, 2, 2 * kHalf}},
          {{0, 1, kHalf}, {2 * kHalf, 2, 0.2f}},
          {{0, 1, -kHalf}, {2 * kHalf, 2, 0.2f}}};
}

class Patrol : public hc::MonoBehaviour {
 public:
  int index = 0;
  bool far = true;
  hc::NavMeshAgent* agent = nullptr;
  void Start() override {
    agent = GetComponent<hc::NavMeshAgent>();
    agent->SetDestination(Corner(index, far));
  }
  void Update() override {
    if (agent->pathPending() || agent->remainingDistance() > 0.5f) return;
    far = !far;
    agent->SetDestination(Corner(index, far));
  }
};

// The scene through the engine, in the running engine.
void BuildEngineScene() {
  bool first = true;
  for (const Box& b : Pen()) {
    hc::GameObject* g = hc::GameObject::Create("pen");
    g->transform()->SetPosition(b.center);
    g->AddComponent<hc::BoxCollider>(b.size)->SetBounciness(1);
    if (first) g->AddComponent<hc::NavMeshSource>();
    first = false;
  }
  for (int i = 0; i < kBalls; ++i) {
    hc::GameObject* g = hc::GameObject::Create("ball");
    g->transform()->SetPosition(BallStart(i));
    g->AddComponent<hc::SphereCollider>(0.2f)->SetBounciness(1);
    g->AddComponent<hc::Rigidbody>()->SetVelocity(BallVelocity(i));
  }
  for (int i = 0; i < kAgents; ++i) {
    hc::GameObject* g = hc::GameObject::Create("agent");
    g->transform()->SetPosition(Corner(i, false));
    auto* a = g->AddComponent<hc::NavMeshAgent>();
    a->radius = 0.3f;
    g->AddComponent<Patrol>()->index = i;
  }
}

void BM_EngineStep(benchmark::State& state) {
  hc::Log::SetMinimumLevel(hc::LogLevel::Warning);
  for (auto _ : state) {
    auto engine = std::make_unique<hc::Engine>();
    hc::Time::targetFrameRate = 50;
    hc::Time::fixedDeltaTime = kStep;
    BuildEngineScene();
    engine->Step(5);
    auto begin = Clock::now();
    for (int i = 0; i < kSteps; ++i) engine->Frame(kStep);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count() / kSteps);
  }
  state.counters["bodies"] = kBalls;
  state.counters["agents"] = kAgents;
  state.counters["steps"] = kSteps;
}

void BM_RawBulletAndDetourStep(benchmark::State& state) {
  for (auto _ : state) {
    // Process-wide Bullet hooks: none may reach into this world.
    gContactAddedCallback = nullptr;
    gContactProcessedCallback = nullptr;
    gContactDestroyedCallback = nullptr;
    gContactStartedCallback = nullptr;
    gContactEndedCallback = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    hc::NavMeshInput input;
    auto add = [&](btCollisionShape* shape, const hc::Vector3& at, float mass) {
      shapes.emplace_back(shape);
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
      info.m_restitution = 1;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
      return bodies.back().get();
    };
    for (const Box& b : Pen()) {
      hc::Vector3 h = b.size * 0.5f;
      add(new btBoxShape(btVector3(h.x, h.y, h.z)), b.center, 0);
    }
    for (int i = 0; i < kBalls; ++i) {
      hc::Vector3 v = BallVelocity(i);
      add(new btSphereShape(0.2f), BallStart(i), 1)->setLinearVelocity(btVector3(v.x, v.y, v.z));
    }
    // The floor's top as the walkable ground.
    input.vertices = {
        {-kHalf, 0, -kHalf}, {kHalf, 0, -kHalf}, {kHalf, 0, kHalf}, {-kHalf, 0, kHalf}};
    input.indices = {0, 2, 1, 0, 3, 2};
    input.areas = {0, 0};
    std::string error;
    hc::NavMeshData mesh = hc::BuildNavMesh(input, hc::NavMeshBuildSettings{}, error);
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), &dtFreeCrowd);
    crowd->init(64, 2.f, mesh.get());
    dtCrowdAgentParams params{};
    params.radius = 0.3f;
    params.height = 2.f;
    params.maxAcceleration = 8.f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = params.radius * 12.f;
    params.pathOptimizationRange = params.radius * 30.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.f;
    const float extents[3] = {1, 2, 1};
    std::vector<bool> far(kAgents, true);
    auto send = [&](int i) {
      hc::Vector3 target = Corner(i, far[i]);
      dtPolyRef ref;
      float nearest[3];
      crowd->getNavMeshQuery()->findNearestPoly(&target.x, extents, crowd->getFilter(0), &ref,
                                                nearest);
      crowd->requestMoveTarget(i, ref, nearest);
    };
    for (int i = 0; i < kAgents; ++i) {
      hc::Vector3 p = Corner(i, false);
      crowd->addAgent(&p.x, &params);
      send(i);
    }
    for (int i = 0; i < 5; ++i) world.stepSimulation(kStep, 0, kStep);
    auto begin = Clock::now();
    for (int step = 0; step < kSteps; ++step) {
      world.stepSimulation(kStep, 0, kStep);
      crowd->update(kStep, nullptr);
      for (int i = 0; i < kAgents; ++i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        hc::Vector3 target = Corner(i, far[i]);
        float dx = ag->npos[0] - target.x, dz = ag->npos[2] - target.z;
        if (dx * dx + dz * dz < 0.25f) {
          far[i] = !far[i];
          send(i);
        }
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count() / kSteps);
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  state.counters["bodies"] = kBalls;
  state.counters["agents"] = kAgents;
  state.counters["steps"] = kSteps;
}

}  // namespace

BENCHMARK(BM_EngineStep)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletAndDetourStep)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
