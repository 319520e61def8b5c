#include "NavTestSupport.h"

namespace hc::test {
namespace {

class NavMeshAgentTest : public NavTest {
 protected:
  // The house stands before a test body runs, so the bodies only add agents.
  NavMeshAgentTest() { BuildHouse(); }
};

TEST_F(NavMeshAgentTest, WalksRoundAnObstacleAndReportsArrival) {
  NavMeshAgent* doduze = Agent("doduze", {4, 0, -3});
  doduze->stoppingDistance = 0.3f;
  Step();
  ASSERT_TRUE(doduze->SetDestination({0, 0, -3}));
  // Starts below the floor's lowest z of -4, so the maximum can only come from the walk itself.
  float furthest = -10;
  const Transform* t = doduze->transform();
  // The second lambda runs after every step, before the arrival check, so the frame of arrival is
  // sampled too. At 0.02 s a step, 20 s allows about 1000 frames.
  ASSERT_TRUE(StepUntil([&] { return Arrived(doduze); }, 20.0,
                        [&] { furthest = std::max(furthest, t->position().z); }));
  EXPECT_GT(furthest, 0.9f);  // went round the wall's end at z = 1
  // The agent may halt anywhere within its stopping distance of 0.3; the extra 0.1 is tolerance.
  EXPECT_LE(Vec3::Distance(t->position(), {0, 0, -3}), 0.3f + 0.1f);
  EXPECT_NEAR(t->position().y, 0.f, 0.1f);
  // Facing the way it walked last: roughly towards -X and -Z, not the default +Z.
  EXPECT_LT(t->forward().z, 0.f);
  // Standing there, it stays arrived.
  Step(20);
  EXPECT_TRUE(Arrived(doduze));
  // An exact zero is required, because Arrived compares the velocity with zero in the same way
  // while a path remains.
  EXPECT_EQ(doduze->velocity(), Vector3(0));
}

// Two agents without avoidance walking head-on along one line each keep to their path at full
// speed, through each other, and both arrive; the setting comes from the data and survives a copy.
TEST_F(NavMeshAgentTest, AgentsWithoutAvoidanceWalkTheirPathsWhoeverIsInTheWay) {
  NavMeshAgent* a = Agent("a", {3, 0, 2});
  NavMeshAgent* b = Agent("b", {-3, 0, 2});
  for (NavMeshAgent* agent : {a, b}) {
    agent->speed = 0.5f;
    agent->radius = 0.1f;
    agent->obstacleAvoidanceType = ObstacleAvoidanceType::NoObstacleAvoidance;
  }
  EXPECT_EQ(Instantiate(a)->obstacleAvoidanceType, ObstacleAvoidanceType::NoObstacleAvoidance);
  Step();
  ASSERT_TRUE(a->SetDestination({-3, 0, 2}));
  ASSERT_TRUE(b->SetDestination({3, 0, 2}));
  float sideways = 0;
  ASSERT_TRUE(StepUntil(
      [&] { return Arrived(a) && Arrived(b); }, 16.0,
      [&] { sideways = std::max(sideways, std::abs(a->transform()->position().z - 2.f)); }));
  EXPECT_LT(sideways, 0.05f);
}

TEST_F(NavMeshAgentTest, GoesUpTheStairsToTheUpperFloor) {
  NavMeshAgent* thief = Agent("thief", {3, 0, 0});
  Step();
  ASSERT_TRUE(thief->SetDestination({-4, 3, 0}));
  ASSERT_TRUE(StepUntil([&] { return Arrived(thief); }, 30.0));
  // The ground floor also lies under x = -4, z = 0, so it is the height that proves the agent
  // climbed and did not stop below its goal.
  EXPECT_NEAR(thief->transform()->position().y, 3.f, 0.1f);
  EXPECT_LE(Vec3::Distance(thief->transform()->position(), {-4, 3, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, ThePathIsPendingUntilTheNextUpdate) {
  NavMeshAgent* mouse = Agent("mouse", {4, 0, 2});
  Step();
  EXPECT_FALSE(mouse->hasPath());
  EXPECT_EQ(mouse->remainingDistance(), 0.f);
  ASSERT_TRUE(mouse->SetDestination({-4, 0, 2}));
  // SetDestination only accepts the request: until the next step the path is pending and hasPath
  // stays false.
  EXPECT_TRUE(mouse->pathPending());
  EXPECT_FALSE(mouse->hasPath());
  Step();
  EXPECT_FALSE(mouse->pathPending());
  EXPECT_TRUE(mouse->hasPath());
  EXPECT_EQ(mouse->pathStatus(), NavMeshPathStatus::PathComplete);
  // At z = 2 the straight line passes clear of the wall, which ends at z = 1, so the path is the
  // plain 8 m from x = 4 to x = -4.
  EXPECT_NEAR(mouse->remainingDistance(), 8.f, 0.3f);
  EXPECT_EQ(mouse->destination(), Vector3(-4, 0, 2));
  Step(50);
  // 50 frames are 1 s, in which an agent with a speed of 2 covers at most about 2 m; anything
  // beyond 1 m passes, which leaves time to speed up.
  EXPECT_LT(mouse->remainingDistance(), 7.f);
  EXPECT_GT(Vec3::Magnitude(mouse->velocity()), 1.f);

  // To a point it cannot reach: a partial path to the nearest point.
  ASSERT_TRUE(mouse->SetDestination({9, 0, 0}));
  Step();
  // The goal is on the island, across the 2 m gap. SetDestination still returns true, so callers
  // must read the status to learn that the goal is out of reach.
  EXPECT_EQ(mouse->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(mouse->hasPath());
}

TEST_F(NavMeshAgentTest, StandsStillWhileTheTimeScaleIsZero) {
  NavMeshAgent* doduze = Agent("doduze", {4, 0, 0});
  Step();
  doduze->SetDestination({-4, 0, 0});
  Step(10);
  Vector3 held = doduze->transform()->position();
  Time::timeScale = 0;
  Step(30);
  // Frames still run with a time scale of zero, so this is compared exactly: even a tiny drift
  // would fail.
  EXPECT_EQ(doduze->transform()->position(), held);
  Time::timeScale = 1;
  Step(5);
  // Five frames are 0.1 s, at most about 0.2 m at speed 2, and part of that goes sideways towards
  // the wall's end; 0.05 m is enough to show that it moves again.
  EXPECT_LT(doduze->transform()->position().x, held.x - 0.05f);
}

TEST_F(NavMeshAgentTest, IsStoppedHoldsTheAgentAndKeepsItsPath) {
  NavMeshAgent* doduze = Agent("doduze", {4, 0, 0});
  Step();
  doduze->SetDestination({-4, 0, 0});
  Step(20);
  doduze->isStopped = true;
  Step(20);  // it slows down at its acceleration, then stands
  Vector3 held = doduze->transform()->position();
  Step(20);
  EXPECT_EQ(doduze->transform()->position(), held);
  EXPECT_EQ(doduze->velocity(), Vector3(0));
  EXPECT_TRUE(doduze->hasPath());
  doduze->isStopped = false;
  // No new destination is given: clearing isStopped is enough to resume the kept path.
  ASSERT_TRUE(StepUntil([&] { return Arrived(doduze); }, 20.0));
  EXPECT_LE(Vec3::Distance(doduze->transform()->position(), {-4, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentLeavesTheCrowdAndComesBackWhereItIs) {
  NavMeshAgent* a = Agent("a", {4, 0, 0});
  NavMeshAgent* b = Agent("b", {4, 0, 2});
  Step();
  EXPECT_EQ(NavMeshSystem::Get().stats().agents, 2);
  a->SetDestination({-4, 0, 0});
  Step(10);
  a->SetEnabled(false);
  // The count drops without a step in between, so leaving the crowd takes effect within
  // SetEnabled. The path goes with it, unlike with isStopped.
  EXPECT_EQ(NavMeshSystem::Get().stats().agents, 1);
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->SetDestination({-4, 0, 0}));
  Vector3 held = a->transform()->position();
  Step(20);
  EXPECT_EQ(a->transform()->position(), held);
  // Moved while out, it comes back where it was put.
  a->transform()->SetPosition({-2, 0, -2});
  a->SetEnabled(true);
  EXPECT_EQ(NavMeshSystem::Get().stats().agents, 2);
  // The old destination is not relied on after the agent returns; it is set anew, 2 m from where
  // the agent was put.
  ASSERT_TRUE(a->SetDestination({-4, 0, -2}));
  ASSERT_TRUE(StepUntil([&] { return Arrived(a); }, 10.0));
  EXPECT_LE(Vec3::Distance(a->transform()->position(), {-4, 0, -2}), 0.15f);
  // Deactivating the whole object takes its agent out just as disabling the component does.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(NavMeshSystem::Get().stats().agents, 1);
}

TEST_F(NavMeshAgentTest, MovingTheTransformOrWarpingPutsTheAgentThere) {
  NavMeshAgent* thief = Agent("thief", {4, 0, 0});
  Step();
  thief->SetDestination({-4, 0, 0});
  Step(5);
  // Put at the foot of the stairs by code: it carries on towards its destination from there.
  thief->transform()->SetPosition({4, 0, 3.4f});
  Step();
  EXPECT_NEAR(thief->transform()->position().z, 3.4f, 0.1f);
  // SetDestination is not called again after the move, so arriving shows that the goal outlived
  // the teleport.
  ASSERT_TRUE(StepUntil([&] { return Arrived(thief); }, 20.0));
  EXPECT_LE(Vec3::Distance(thief->transform()->position(), {-4, 0, 0}), 0.15f);

  // Warp snaps to the mesh and forgets the path.
  thief->SetDestination({4, 0, 0});
  Step();
  EXPECT_TRUE(thief->Warp({-4, 3.4f, 0}));  // 40 cm above the upper floor
  EXPECT_NEAR(thief->transform()->position().y, 3.f, 0.1f);
  EXPECT_FALSE(thief->hasPath());
  // Further frames would reveal a leftover path, since the old goal at x = 4 would draw the agent
  // away from x = -4.
  Step(10);
  EXPECT_NEAR(thief->transform()->position().x, -4.f, 0.05f);
  // The house ends at x = 6 and z = 4, so there is no mesh near this point to snap to, and Warp
  // reports failure.
  EXPECT_FALSE(thief->Warp({40, 0, 40}));

  thief->SetDestination({-5, 3, 2});
  Step();
  thief->ResetPath();
  EXPECT_FALSE(thief->hasPath());
  EXPECT_EQ(thief->remainingDistance(), 0.f);
}

TEST_F(NavMeshAgentTest, AgentsOffTheMeshStayPutAndSaySo) {
  NavMeshAgent* lost = Agent("lost", {40, 0, 40});
  Step();
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not close enough to the navigation mesh"));
  Step(10);
  // The position is compared exactly: an agent without a mesh must not be pulled towards the
  // house.
  EXPECT_EQ(lost->transform()->position(), Vector3(40, 0, 40));
  EXPECT_FALSE(lost->SetDestination({NAN, 0, 0}));
}

}  // namespace
}  // namespace hc::test
