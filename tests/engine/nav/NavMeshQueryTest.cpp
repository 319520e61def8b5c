/*
 * Checks path finding, point sampling, area costs and mesh reuse through the static NavMesh calls,
 * without any agent. Each test sets up colliders and marks some as ground with NavMeshSource, then
 * queries at once: no frame is stepped, so the mesh has to be ready by the time a query answers.
 * Colliders without a source, such as the wall and the baffles, still block the way. The last test
 * reads the build and cache counters of NavMeshSystem to tell a fresh build from a reused mesh.
 */
#include "NavTestSupport.h"

namespace hc::test {
namespace {

class NavMeshQueryTest : public NavTest {};

TEST_F(NavMeshQueryTest, TwoFloorsJoinedByStairsAreOneMesh) {
  BuildHouse();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({3, 0, 0}, {-4, 3, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A start, an end and at least one bend between them. This is fatal because front() and back()
  // below need a path that is not empty.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().y, 0.f, 0.15f);
  EXPECT_NEAR(Vec3::Distance(path.corners.back(), {-4, 3, 0}), 0.f, 0.2f);
  // By way of the stairs: up at z ≈ 3.4, well off the straight line.
  bool onStairs = false;
  // Both ends are at z = 0 and the stairs begin at z = 2.8, so a corner beyond 2.5 can only come
  // from the detour to them.
  for (const Vector3& c : path.corners) onStairs |= c.z > 2.5f;
  EXPECT_TRUE(onStairs);
  // The straight line is sqrt(7² + 3²), about 7.6 m, so 10 m rules out a shortcut through the
  // upper floor.
  EXPECT_GT(path.Length(), 10.f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(NavMeshQueryTest, APathGoesRoundAWall) {
  BuildHouse();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({4, 0, -3}, {0, 0, -3}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  float furthest = -10;
  for (const Vector3& c : path.corners) furthest = std::max(furthest, c.z);
  EXPECT_GT(furthest, 1.f);  // round the wall's end at z = 1
  // The direct line is 4 m. Round the wall's end each half is at least sqrt(2² + 4²), about 4.5 m,
  // which makes about 8.9 m in all.
  EXPECT_GT(path.Length(), 8.f);
}

TEST_F(NavMeshQueryTest, APathToAPointOffTheMeshIsPartialOrInvalid) {
  BuildHouse();
  // The field found is the expected return value, and it is not the same as reaching the goal: a
  // partial path returns true, and false goes with PathInvalid.
  struct Case {
    const char* what;
    Vector3 from, to;
    bool found;
    NavMeshPathStatus status;
  };
  const Case cases[] = {
      {"on the mesh", {4, 0, -3}, {-5, 0, 0}, true, NavMeshPathStatus::PathComplete},
      {"on the cut-off island", {4, 0, -3}, {9, 0, 0}, true, NavMeshPathStatus::PathPartial},
      {"inside the wall", {4, 0, -3}, {2, 0, -2}, true, NavMeshPathStatus::PathPartial},
      {"far outside the house", {4, 0, -3}, {40, 0, 40}, false, NavMeshPathStatus::PathInvalid},
      {"high above the floor", {4, 0, -3}, {4, 8, -3}, false, NavMeshPathStatus::PathInvalid},
      {"from nowhere", {40, 0, 40}, {4, 0, -3}, false, NavMeshPathStatus::PathInvalid},
  };
  for (const Case& c : cases) {
    // Names the case in any failure below, as all of them share the same lines.
    SCOPED_TRACE(c.what);
    NavMeshPath path;
    EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path), c.found);
    EXPECT_EQ(path.status, c.status);
    // Corners are present exactly when a path was found, so a caller may take back() after a true
    // result, even for a partial path.
    EXPECT_EQ(path.corners.empty(), !c.found);
  }
  // Partial ends as close as the house gets to the island: at its edge, x ≈ 6 less the margin.
  NavMeshPath path;
  NavMesh::CalculatePath({4, 0, -3}, {9, 0, 0}, NavMesh::AllAreas, path);
  EXPECT_GT(path.corners.back().x, 5.5f);
  EXPECT_LT(path.corners.back().x, 6.f);
}

// A corridor of baffles, alternately from either side, so the way through turns at every one:
// more corners than a straight path holds. Cut short, the path does not reach its end and says so.
TEST_F(NavMeshQueryTest, APathWithMoreCornersThanFitIsPartial) {
  // The floor is 40 * 1.2 + 2 = 50 m long, from x = -1 to x = 49, which leaves room before the
  // first baffle at x = 0.6 and after the last at x = 47.4.
  constexpr int kBaffles = 40;
  constexpr float kSpacing = 1.2f, kWidth = 4.f;
  GameObject* floor = GameObject::Create("corridor");
  floor->transform()->SetPosition({kBaffles * kSpacing * 0.5f, -0.1f, 0});
  floor->AddComponent<BoxCollider>(Vector3(kBaffles * kSpacing + 2, 0.2f, kWidth));
  floor->AddComponent<NavMeshSource>();
  for (int i = 0; i < kBaffles; ++i) {
    // Even baffles shift towards -Z and odd ones towards +Z, so the gap changes sides each time.
    const float side = i % 2 ? 1.f : -1.f;
    GameObject* b = GameObject::Create("baffle " + std::to_string(i));
    b->transform()->SetPosition({kSpacing * (static_cast<float>(i) + 0.5f), 1, side * 0.6f});
    // A baffle is 4 - 1.2 = 2.8 m wide. Shifted by -0.6 it covers z from -2 to 0.8, which leaves a
    // gap of 1.2 m up to the corridor's edge at z = 2.
    b->AddComponent<BoxCollider>(Vector3(0.2f, 2, kWidth - 1.2f));
  }
  const Vector3 from{-0.5f, 0, 0}, to{kBaffles * kSpacing + 0.5f, 0, 0};
  NavMeshPath path;
  // The call succeeds although the path is cut short; only the status and the last corner show
  // that the goal was not reached.
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_GT(Vec3::Distance(path.corners.back(), to), 5.f);
  // Halfway along, the same corridor fits and is complete.
  const Vector3 half{kBaffles * kSpacing * 0.25f, 0, 0};
  // The end is at x = 48 * 0.25 = 12, between the baffles at 11.4 and 12.6, so it is on open floor
  // after ten turns. The path object is used again, so its earlier partial status and corners must
  // be replaced.
  ASSERT_TRUE(NavMesh::CalculatePath(from, half, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(Vec3::Distance(path.corners.back(), half), 0.f, 0.2f);
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinReachOnTheAskedAreas) {
  BuildHouse(false);
  // A rug of area 3 on the ground floor.
  GameObject* rug = GameObject::Create("rug");
  rug->transform()->SetPosition({-3, 0.01f, -2});
  rug->AddComponent<BoxCollider>(Vector3(2, 0.02f, 2));
  // The source's argument is the area number, which queries select by bit: area 3 is matched by
  // the mask 1 << 3.
  rug->AddComponent<NavMeshSource>(3);
  // For a miss, expected repeats the query point, because the hit's position is left there. Mask 1
  // selects area 0 alone, and 1 << 5 names an area that no source here uses.
  struct Case {
    Vector3 point;
    float maxDistance;
    int mask;
    bool hit;
    Vector3 expected;
  };
  const Case cases[] = {
      {{3, 0.5f, 0}, 1.f, NavMesh::AllAreas, true, {3, 0, 0}},
      {{3, 0.5f, 0}, 0.2f, NavMesh::AllAreas, false, {3, 0.5f, 0}},  // a miss keeps the point
      {{0, 0, -5}, 2.f, NavMesh::AllAreas, true, {0, 0, -3.65f}},    // beside the house
      {{-4, 3.2f, 0}, 1.f, 1, true, {-4, 3, 0}},                     // upper floor
      {{-3, 0.1f, -2}, 0.5f, 1 << 3, true, {-3, 0.02f, -2}},         // the rug
      {{-3, 0.1f, -2}, 0.5f, 1 << 5, false, {-3, 0.1f, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.mask), c.hit);
    EXPECT_EQ(hit.hit, c.hit);
    // The tolerance of 0.12 m takes in the small differences between the mesh and the collider
    // surfaces.
    EXPECT_NEAR(Vec3::Distance(hit.position, c.expected), 0.f, 0.12f)
        << hit.position.x << "," << hit.position.y << "," << hit.position.z;
    if (c.hit) {
      // The distance runs from the query point to the hit in all three dimensions, so it includes
      // the height above the floor.
      EXPECT_NEAR(hit.distance, Vec3::Distance(hit.position, c.point), 1e-4f);
    }
  }
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-3, 0.1f, -2}, hit, 0.5f, NavMesh::AllAreas));
  // The hit reports its area as a bit too: 8 for area 3, not 3.
  EXPECT_EQ(hit.mask, 1 << 3);
}

TEST_F(NavMeshQueryTest, ExpensiveAreasAreWalkedRoundWhenThereIsAWay) {
  BuildHouse(false);
  // A strip of area 4 across the middle of the ground floor, with a way round by the wall end.
  GameObject* mud = GameObject::Create("mud");
  mud->transform()->SetPosition({-2, 0.01f, -1.5f});
  // The strip covers x from -2.5 to -1.5 and z from -4 to 1, so the direct line at z = -2 has to
  // cross 1 m of it, while the floor beyond z = 1 stays open.
  mud->AddComponent<BoxCollider>(Vector3(1, 0.02f, 5));
  mud->AddComponent<NavMeshSource>(4);
  NavMeshPath straight, detour;
  // Taken before the cost is raised, as the baseline: the direct way is 4 m.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -2}, {-4, 0, -2}, NavMesh::AllAreas, straight));
  NavMesh::SetAreaCost(4, 50);
  EXPECT_EQ(NavMesh::GetAreaCost(4), 50.f);
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -2}, {-4, 0, -2}, NavMesh::AllAreas, detour));
  EXPECT_LT(straight.Length(), 4.5f);
  // At cost 50 the 1 m of mud counts like 50 m of plain floor. Going round past z = 1 takes about
  // 3.35 + 1 + 3.35 = 7.7 m, which is more than 4 + 2.
  EXPECT_GT(detour.Length(), straight.Length() + 2.f);
  NavMesh::SetAreaCost(4, 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at least 1"));
  EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
  // An unknown name gives -1, which is not an area number, so check it before building a mask from
  // it.
  EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
}

TEST_F(NavMeshQueryTest, WithoutGroundThereIsNoMeshAndThatIsSaidOnce) {
  GameObject* wall = GameObject::Create("wall");
  wall->AddComponent<BoxCollider>(Vector3(4, 2, 0.2f));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 1, 0}, hit, 5, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 1, 0}, hit, 5, NavMesh::AllAreas));
  // Two failed queries leave a single warning, so code that samples every frame does not flood the
  // log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
  // Ground too steep to stand on anywhere: the build fails, and says so.
  wall->AddComponent<NavMeshSource>();
  // Now that a source exists, the missing mesh is reported as a failed build, with an error in
  // place of the warning above.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 1, 0}, hit, 5, NavMesh::AllAreas));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no walkable ground"));
}

TEST_F(NavMeshQueryTest, ASceneLoadedAgainReusesItsMesh) {
  // The callbacks create the scene's objects anew on each load, so reuse has to rest on equal
  // geometry and not on the same objects.
  SceneManager::RegisterScene("House", 0, [](Scene&) { BuildHouse(); });
  SceneManager::RegisterScene("Garden", 1, [](Scene&) {
    GameObject* lawn = GameObject::Create("lawn");
    lawn->AddComponent<BoxCollider>(Vector3(20, 0.2f, 20));
    lawn->AddComponent<NavMeshSource>();
  });
  NavMeshSystem& nav = NavMeshSystem::Get();
  SceneManager::LoadScene("House");
  EXPECT_EQ(nav.stats().builds, 1);  // built while loading
  EXPECT_GT(nav.stats().polygons, 0);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({-4, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  // The query adds no build, so it uses the mesh made during the load.
  EXPECT_EQ(nav.stats().builds, 1);

  SceneManager::LoadScene("House");
  EXPECT_TRUE(NavMesh::SamplePosition({-4, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_EQ(nav.stats().builds, 1);

  SceneManager::LoadScene("Garden");
  // The lawn's top is at y = 0.1, far more than 0.5 m below the point, so a hit here would mean
  // that the house's mesh was still in use.
  EXPECT_FALSE(NavMesh::SamplePosition({-4, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_EQ(nav.stats().builds, 2);
  SceneManager::LoadScene("House");
  EXPECT_TRUE(NavMesh::SamplePosition({-4, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_EQ(nav.stats().builds, 2);
  // Four loads have given two builds and one cache hit. The hit is the return from the garden; the
  // House loaded straight after itself needed neither.
  EXPECT_EQ(nav.stats().cacheHits, 1);

  // A source switched off changes the geometry; back on, it is the cached mesh again.
  GameObject* upper = GameObject::Find("upper floor");
  // Only the source is disabled; the collider stays, but its top no longer counts as ground.
  upper->GetComponent<NavMeshSource>()->SetEnabled(false);
  EXPECT_FALSE(NavMesh::SamplePosition({-4, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_EQ(nav.stats().builds, 3);
  upper->GetComponent<NavMeshSource>()->SetEnabled(true);
  EXPECT_TRUE(NavMesh::SamplePosition({-4, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_EQ(nav.stats().builds, 3);
  // Switching the source back on restores the earlier geometry, so the count of builds stays at 3
  // and the hits go from 1 to 2.
  EXPECT_EQ(nav.stats().cacheHits, 2);
}

}  // namespace
}  // namespace hc::test
