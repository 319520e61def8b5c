#include "EngineFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/Components/House/FloorPlan.h"
#include "game/Components/House/Stairs.h"

namespace hc::test {
namespace {

class HouseBuildersTest : public EngineTest {};

// Two 4 × 4 m rooms side by side, the wall between them at x = 4 with a door and a window; the
// outer walls are left out so only the middle wall decides the way.
FloorPlan* TwoRooms(std::vector<WallOpening> openings) {
  GameObject* g = GameObject::Create("plan");
  auto* plan = g->AddComponent<FloorPlan>();
  plan->floors = {{"Left", {0, 0}, {4, 4}, nullptr, true},
                  {"Right", {4, 0}, {8, 4}, nullptr, true}};
  plan->walls = {{{4, 0}, {4, 4}, std::move(openings), nullptr}};
  plan->Build();
  return plan;
}

TEST_F(HouseBuildersTest, AWallLetsWalkersThroughItsDoorAndNotItsWindow) {
  struct Case {
    const char* what;
    std::vector<WallOpening> openings;
    NavMeshPathStatus status;
  };
  const Case cases[] = {
      {"a door", {{2.f, 0.9f, 0.f, 2.1f, false}}, NavMeshPathStatus::PathComplete},
      {"a window", {{2.f, 1.2f, 0.9f, 1.2f, true}}, NavMeshPathStatus::PathPartial},
      {"no opening", {}, NavMeshPathStatus::PathPartial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = TwoRooms(c.openings)->gameObject();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 2}, {7, 0, 2}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, c.status);
    // The wall stands 2.6 m: a ray along the floor at knee height meets it unless the door is open.
    RaycastHit hit;
    const bool blocked = Physics::Raycast({1, 0.5f, 2}, {1, 0, 0}, hit, 6.f);
    EXPECT_EQ(blocked, c.status != NavMeshPathStatus::PathComplete);
    Object::DestroyImmediate(g);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(HouseBuildersTest, AnOpeningThatDoesNotFitIsReportedAndTheWallStaysClosed) {
  struct Case {
    const char* what;
    WallOpening opening;
  };
  const Case cases[] = {
      {"past the wall's end", {3.9f, 0.9f, 0.f, 2.1f, false}},
      {"no width", {2.f, 0.f, 0.f, 2.1f, false}},
      {"no height", {2.f, 0.9f, 0.f, 0.f, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    GameObject* g = TwoRooms({c.opening})->gameObject();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    NavMeshPath path;
    NavMesh::CalculatePath({1, 0, 2}, {7, 0, 2}, NavMesh::AllAreas, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    Object::DestroyImmediate(g);
  }
}

TEST_F(HouseBuildersTest, AnUpperStoreyHangsItsCeilingUnderEverySlabWithoutMakingItSolid) {
  GameObject* g = GameObject::Create("upstairs");
  auto* plan = g->AddComponent<FloorPlan>();
  plan->floorMaterial = std::make_shared<Material>(Color{0.3f, 0.3f, 0.5f, 1.f}, "Carpet");
  plan->ceilingMaterial = std::make_shared<Material>(Color{0.96f, 0.95f, 0.92f, 1.f}, "Ceiling");
  plan->floors = {{"Left", {0, 0}, {4, 4}, nullptr, true},
                  {"Right", {4, 0}, {8, 4}, nullptr, true}};
  ASSERT_TRUE(plan->Build());
  // Awake built the empty plan first; Build adds the parts of this one after it.
  Transform* built = g->transform()->GetChild(g->transform()->childCount() - 1);
  for (const char* name : {"Left Ceiling", "Right Ceiling"}) {
    SCOPED_TRACE(name);
    Transform* ceiling = built->Find(name);
    ASSERT_NE(ceiling, nullptr);
    EXPECT_EQ(ceiling->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial,
              plan->ceilingMaterial);
    EXPECT_EQ(ceiling->gameObject()->GetComponent<Collider>(), nullptr);
    // Wholly below the slab's underside, so the two never fight over one plane.
    const float top = ceiling->position().y + ceiling->lossyScale().y * 0.5f;
    EXPECT_LE(top, -plan->slabThickness + 1e-5f);
  }
  // Looking up from the room below, the first thing above is the ceiling's face.
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, -1, 2}, {0, 1, 0}, hit, 2.f));
  EXPECT_NEAR(hit.point.y, -plan->slabThickness, 1e-3f) << "the slab is what is solid";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(HouseBuildersTest, StairsJoinTheFloorsAndTheirNumbersSetTheClimb) {
  GameObject* lower = GameObject::Create("lower");
  lower->transform()->SetPosition({0, -0.1f, 0});
  lower->AddComponent<BoxCollider>(Vector3(4, 0.2f, 4));
  lower->AddComponent<NavMeshSource>();
  GameObject* g = GameObject::Create("stairs");
  g->transform()->SetPosition({0, 0, 2});
  auto* stairs = g->AddComponent<Stairs>();  // built on Awake with the defaults
  const float top = stairs->totalRise(), end = 2 + stairs->totalRun();
  GameObject* upper = GameObject::Create("upper");
  upper->transform()->SetPosition({0, top - 0.1f, end + 2});
  upper->AddComponent<BoxCollider>(Vector3(4, 0.2f, 4));
  upper->AddComponent<NavMeshSource>();

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {0, top, end + 2}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The walking line meets each nosing: halfway up, a ray down lands on the line through them.
  RaycastHit hit;
  const float z = 2 + stairs->totalRun() * 0.5f;
  ASSERT_TRUE(Physics::Raycast({0, 5, z}, {0, -1, 0}, hit, 10.f));
  const float line = (z - 2 + stairs->run) * stairs->rise / stairs->run;
  EXPECT_NEAR(hit.point.y, line, 0.01f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  auto* bad = GameObject::Create("bad")->AddComponent<Stairs>();
  log.Clear();
  bad->steps = 0;
  EXPECT_FALSE(bad->Build());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace hc::test
