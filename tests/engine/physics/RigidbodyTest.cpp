/*
 * Drops, pushes and moves bodies for a known number of fixed steps and compares positions and
 * velocities with values worked out by hand. Crates weigh 1 kg and steps last 0.02 s, which most
 * of the numbers rest on. The cases run from falling and resting through kinematic movement, fast
 * bodies, forces and drag to what happens when objects are moved, switched off, re-parented to a
 * body or copied. Bounds are loose where the way the solver steps matters and exact where nothing
 * may move.
 */
#include "PhysicsTestSupport.h"

namespace hc::test {
namespace {

using ::testing::Lt;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ADroppedBoxComesToRestOnTheFloor) {
  Floor();
  GameObject* crate = Crate("crate", {0, 3, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  // After 0.3 s free fall gives about 0.44 m and 2.9 m/s, so both bounds below leave room.
  Advance(0.3);
  EXPECT_LT(crate->transform()->position().y, 3.f - 0.3f);  // falling under gravity
  EXPECT_LT(rb->velocity().y, -2.f);
  Advance(4.0);
  EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.01f);
  EXPECT_NEAR(Vec3::Magnitude(rb->velocity()), 0.f, 1e-3f);
  EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndImpulsesUntilReleased) {
  GameObject* vase = Crate("vase", {0, 3, 0});
  auto* rb = vase->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // Pushes on a kinematic body are dropped, not saved up. A stored impulse of 50 on 1 kg would
  // send the vase up at 50 m/s on release, and the last check would fail.
  rb->AddForce({0, 50, 0}, ForceMode::Impulse);
  rb->AddForce({10, 0, 0}, ForceMode::Force);
  rb->SetVelocity({5, 0, 0});
  Advance(1.0);
  EXPECT_EQ(vase->transform()->position(), Vector3(0, 3, 0));

  // Moved in code it goes where it is put, and stays there.
  vase->transform()->SetPosition({1, 2, 0});
  Advance(0.5);
  EXPECT_EQ(vase->transform()->position(), Vector3(1, 2, 0));

  rb->SetIsKinematic(false);
  // Half a second of falling is about 1.2 m, which takes the vase from 2 to below 1.
  Advance(0.5);
  EXPECT_LT(vase->transform()->position().y, 1.f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByMovePositionPushesWhatIsInTheWay) {
  Floor();
  GameObject* pusher = Crate("pusher", {-2, 0.5f, 0}, {0.5f, 1, 2});
  auto* rb = pusher->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({0, 0.25f, 0});
  ball->AddComponent<SphereCollider>(0.25f);
  ball->AddComponent<Rigidbody>();
  for (int i = 1; i <= 50; ++i) {
    // Each step moves the target on by 0.06 m, so the pusher travels at 3 m/s and ends at -2 + 50
    // * 0.06 = 1. Its front face is then at 1.25, and a ball of radius 0.25 that was pushed, not
    // passed through, has its centre well beyond 1.2.
    rb->MovePosition({-2 + i * 0.06f, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1.f, 1e-4f);
  EXPECT_GT(ball->transform()->position().x, 1.2f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  };
  // Discrete detection is the control: at 30 m/s a 10 cm ball crosses 60 cm per step and goes
  // through, so the continuous cases prove something.
  const Case cases[] = {{CollisionDetectionMode::Discrete, false},
                        {CollisionDetectionMode::Continuous, true},
                        {CollisionDetectionMode::ContinuousDynamic, true}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Box("wall", {3, 1, z}, {0.05f, 2, 2});
    GameObject* ball = GameObject::Create("ball");
    // Starting here, the discrete steps land at 2.7 and then 3.3: either side of the wall.
    ball->transform()->SetPosition({0.3f, 1, z});
    ball->AddComponent<SphereCollider>(0.1f);
    auto* rb = ball->AddComponent<Rigidbody>();
    // Without gravity the ball keeps its height and flies straight at the wall.
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(c.mode);
    rb->SetVelocity({30, 0, 0});
    // Long enough for 12 m of free flight, so a ball that is still short of x = 3 was held by the
    // wall.
    Advance(0.4);
    if (c.stopped)
      EXPECT_LT(ball->transform()->position().x, 3.f);
    else
      EXPECT_GT(ball->transform()->position().x, 3.f);
    // Every case gets a lane of its own, 10 m from the last, since the earlier walls and balls are
    // still there.
    z += 10;
  }
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirOwnRules) {
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step of 0.02 s for a push of 100 on 2 kg
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step
  // time. The four rules give 1, 2, 50 and 100 m/s, so no mode can pass for another.
  const Case cases[] = {{ForceMode::Force, 100.f / 2.f * 0.02f},
                        {ForceMode::Acceleration, 100.f * 0.02f},
                        {ForceMode::Impulse, 100.f / 2.f},
                        {ForceMode::VelocityChange, 100.f}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* g = Crate("body", {0, 0, z});
    auto* rb = g->GetComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    rb->AddForce({100, 0, 0}, c.mode);
    Step();
    // The tolerance grows with the value: 0.001 for 1 m/s, 0.1 for 100.
    EXPECT_NEAR(rb->velocity().x, c.expected, c.expected * 1e-3f);
    z += 10;
  }
  // A force is spent by the step it acted in.
  GameObject* g = Crate("once", {0, 0, 100});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->AddForce({50, 0, 0});
  // One step of 50 N on 1 kg adds 50 * 0.02 = 1 m/s. Were the force still there in the next two
  // steps, the result would be 3.
  Step(3);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-3f);
}

TEST_F(RigidbodyTest, AForceOffCentreSpinsTheBody) {
  GameObject* g = Crate("plate", {0, 0, 0}, {1, 0.1f, 1});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->AddForceAtPosition({0, 1, 0}, {0.5f, 0, 0}, ForceMode::Impulse);
  Step();
  // The push being off centre takes nothing from the straight motion: an impulse of 1 on 1 kg
  // still gives 1 m/s.
  EXPECT_NEAR(rb->velocity().y, 1.f, 1e-3f);
  EXPECT_GT(rb->angularVelocity().z, 0.1f);  // +Y pushed at +X turns about +Z
  rb->SetFreezeRotation(true);
  // The spin from the first push is cleared, so that any turning seen after the next step could
  // only come from the second.
  rb->SetAngularVelocity({0, 0, 0});
  rb->AddForceAtPosition({0, 1, 0}, {0.5f, 0, 0}, ForceMode::Impulse);
  Step();
  EXPECT_EQ(rb->angularVelocity(), Vector3(0));
}

TEST_F(RigidbodyTest, DragSlowsAndGravityCanBeSwitchedOff) {
  GameObject* g = Crate("puck", {0, 5, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetDrag(1);
  rb->SetVelocity({10, 0, 0});
  Advance(1.0);
  // Drag of 1 for one second leaves about 10 / e = 3.68 m/s. Fifty separate steps come close to
  // this but not exactly there, hence the tolerance of 0.1.
  EXPECT_NEAR(rb->velocity().x, 10.f * std::exp(-1.f), 0.1f);
  EXPECT_NEAR(g->transform()->position().y, 5.f, 1e-4f);
  rb->SetUseGravity(true);
  Advance(0.2);
  EXPECT_LT(rb->velocity().y, -1.f);
}

TEST_F(RigidbodyTest, MovingTheTransformInCodeTeleportsTheBody) {
  Floor();
  GameObject* crate = Crate("crate", {0, 0.25f, 0});
  Advance(3.0);
  // The crate has to be asleep here, or the fall after the move would not show that moving the
  // transform wakes it.
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  crate->transform()->SetPosition({5, 3, 0});
  Step();
  // Read from the body and not the transform, to see that the new place has reached the
  // simulation.
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->position().x, 5.f, 1e-4f);
  EXPECT_THAT(crate->transform()->position().y, Lt(3.f));  // awake, falling from there
  Advance(3.0);
  EXPECT_NEAR(crate->transform()->position().x, 5.f, 1e-3f);
  EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.01f);
}

TEST_F(RigidbodyTest, AnInactiveObjectLeavesTheWorldAndComesBack) {
  GameObject* shelf = Box("shelf", {0, 1, 0}, {1, 0.1f, 1});
  GameObject* book = Crate("book", {0, 1.3f, 0}, {0.3f, 0.3f, 0.3f});
  Advance(1.0);
  const float resting = book->transform()->position().y;
  // The shelf's top is at 1 + 0.05 and half the book's height is 0.15.
  EXPECT_NEAR(resting, 1.05f + 0.15f, 0.01f);
  EXPECT_TRUE(Physics::Raycast({0, 3, 0}, Vec3::down));

  // The book is out: rays pass where it is, and it does not fall.
  book->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vec3::down, hit));
  EXPECT_EQ(hit.gameObject(), shelf);
  Advance(0.5);
  EXPECT_EQ(book->transform()->position().y, resting);
  book->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vec3::down, hit));
  EXPECT_EQ(hit.gameObject(), book);

  // The shelf is out: the book falls.
  shelf->SetActive(false);
  // Nothing lies below the shelf. Half a second of falling is just over 1.2 m, barely enough to
  // take the book from 1.2 to under 0, so a shorter wait would fail.
  Advance(0.5);
  EXPECT_LT(book->transform()->position().y, 0.f);
  EXPECT_EQ(PhysicsWorld::Get().stats().colliders, 1);
  shelf->SetActive(true);
  // The count follows SetActive at once, without a step.
  EXPECT_EQ(PhysicsWorld::Get().stats().colliders, 2);
}

TEST_F(RigidbodyTest, CollidersOnChildrenMoveWithTheBodyAbove) {
  Floor();
  GameObject* chair = GameObject::Create("chair");
  chair->transform()->SetPosition({0, 2, 0});
  GameObject* seat = Box("seat", {0, 2, 0}, {1, 0.1f, 1}, chair->transform());
  GameObject* leg = Box("base", {0, 1.2f, 0}, {1.2f, 0.2f, 1.2f}, chair->transform());
  // The colliders were static until the body came; now they ride on it.
  EXPECT_EQ(leg->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // Adding a body takes over the colliders already on the children, both of them, before any step
  // has run.
  auto* rb = chair->AddComponent<Rigidbody>();
  EXPECT_EQ(leg->GetComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_EQ(seat->GetComponent<Collider>()->attachedRigidbody(), rb);
  Advance(4.0);
  // The base (its bottom 0.9 m below the chair's origin) stands on the floor, the seat above it.
  EXPECT_NEAR(leg->transform()->position().y, 0.1f, 0.01f);
  // Chair and seat were made at the same height, so they end at the same height; the base's centre
  // is 0.8 m lower, at 0.1.
  EXPECT_NEAR(chair->transform()->position().y, 0.9f, 0.01f);
  EXPECT_NEAR(seat->transform()->position().y, 0.9f, 0.01f);

  // Without the body they are static where they are.
  Object::DestroyImmediate(rb);
  EXPECT_EQ(leg->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(PhysicsWorld::Get().stats().bodies, 0);
  // Floor, seat and base: losing the body does not remove the colliders.
  EXPECT_EQ(PhysicsWorld::Get().stats().colliders, 3);
}

TEST_F(RigidbodyTest, AnInstantiatedBodyKeepsItsSettingsAndMovesOnItsOwn) {
  Floor();
  GameObject* original = Crate("vase", {0, 1, 0});
  original->GetComponent<Rigidbody>()->SetMass(3);
  original->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* copy = Instantiate(original, Vector3(2, 1, 0), Quat::identity);
  auto* rb = copy->GetComponent<Rigidbody>();
  // Asserted because the pointer is used right below.
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass(), 3.f);
  // Only the copy is released. The original must stay exactly where it was, which shows that it
  // was still kinematic and that the two do not share a body.
  rb->SetIsKinematic(false);
  Advance(1.0);
  EXPECT_NEAR(copy->transform()->position().y, 0.25f, 0.01f);
  EXPECT_EQ(original->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace hc::test
