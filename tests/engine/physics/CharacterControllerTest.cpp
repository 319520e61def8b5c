#include <algorithm>

#include "PhysicsTestSupport.h"

namespace hc::test {
namespace {

// Walks its controller the way the cat does: a horizontal velocity, gravity accumulated while in
// the air and reset on the ground.
class Walker : public MonoBehaviour {
 public:
  Vector3 walk{0};
  float fallSpeed = 0;
  CharacterController* cc = nullptr;
  void Awake() override { cc = GetComponent<CharacterController>(); }
  void Update() override {
    if (cc->isGrounded() && fallSpeed < 0) fallSpeed = 0;
    fallSpeed += -9.81f * Time::deltaTime;
    cc->Move(walk * Time::deltaTime + Vector3(0, fallSpeed * Time::deltaTime, 0));
  }
};

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A 1 m tall capsule of radius 0.25 whose object's origin is at its feet.
  Walker* Cat(const Vector3& feet) {
    GameObject* g = GameObject::Create("cat");
    g->transform()->SetPosition(feet);
    auto* cc = g->AddComponent<CharacterController>();
    cc->SetRadius(0.25f);
    cc->SetHeight(1.f);
    cc->SetCenter({0, 0.5f, 0});
    return g->AddComponent<Walker>();
  }
  static Vector3 Feet(const Walker* w) { return w->transform()->position(); }
};

TEST_F(CharacterControllerTest, ClimbsALowStepAndIsStoppedByAHighOne) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  const Case cases[] = {{0.25f, true}, {0.5f, false}};
  Floor();
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepHeight);
    Box("step", {2, c.stepHeight / 2, z}, {2, c.stepHeight, 2});
    Walker* cat = Cat({0, 0, z});
    Advance(0.5);  // settle on the floor
    ASSERT_TRUE(cat->cc->isGrounded());
    cat->walk = {1.5f, 0, 0};
    Advance(2.0);
    const float skin = cat->cc->skinWidth;
    if (c.climbs) {
      EXPECT_GT(Feet(cat).x, 1.5f);
      EXPECT_NEAR(Feet(cat).y, c.stepHeight + skin, 0.02f);
      EXPECT_TRUE(cat->cc->isGrounded());
    } else {
      // Held short of the step's face (x = 1), not on it.
      EXPECT_LT(Feet(cat).x, 1.f - 0.25f);
      EXPECT_GT(Feet(cat).x, 1.f - 0.25f - 2 * skin);
      EXPECT_NEAR(Feet(cat).y, skin, 0.02f);
      EXPECT_TRUE(HasFlag(cat->cc->collisionFlags(), CollisionFlags::Sides));
    }
    z += 5;
  }
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{25.f, true}, {60.f, false}};
  Floor();
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // A long plank tilted up towards +X, its low end buried at x = 1.
    GameObject* ramp = Box("ramp", {0, 0, z}, {8, 0.2f, 2});
    float a = c.degrees * Mathf::Deg2Rad;
    ramp->transform()->SetRotation(Quat::AngleAxis(c.degrees, Vec3::forward));
    ramp->transform()->SetPosition({1 + 4 * std::cos(a), 4 * std::sin(a), z});
    Walker* cat = Cat({0, 0, z});
    Advance(0.5);
    cat->walk = {1.5f, 0, 0};
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
      Step();
      highest = std::max(highest, Feet(cat).y);
    }
    if (c.climbs) {
      EXPECT_GT(Feet(cat).y, 0.8f);
    } else {
      // Not even a hop up the slope: the step offset does not work as a ladder.
      EXPECT_LT(highest, cat->cc->skinWidth + 0.02f);
    }
    z += 5;
  }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Floor();
  Box("wall", {0, 1, 1.05f}, {20, 2, 0.1f});  // its face at z = 1
  Walker* cat = Cat({0, 0, 0});
  Advance(0.5);
  cat->walk = Vec3::Normalized({1, 0, 1}) * 2.f;
  Advance(2.0);
  EXPECT_NEAR(Feet(cat).z, 1.f - 0.25f - cat->cc->skinWidth, 0.02f);
  // Along the wall it keeps the part of its speed that points along it.
  EXPECT_GT(Feet(cat).x, 2.f * std::cos(Mathf::PI / 4) * 2.f * 0.8f);
  EXPECT_TRUE(cat->cc->isGrounded());
}

TEST_F(CharacterControllerTest, IsGroundedOnAFloorAndFallsOffItsEdge) {
  Floor();
  Box("table", {0, 0.5f, 0}, {2, 1, 2});
  Walker* cat = Cat({0, 1.3f, 0});
  Advance(0.2);
  EXPECT_FALSE(cat->cc->isGrounded());  // dropped from 30 cm, still falling
  Advance(0.5);
  EXPECT_TRUE(cat->cc->isGrounded());
  EXPECT_NEAR(Feet(cat).y, 1.f + cat->cc->skinWidth, 0.01f);
  EXPECT_TRUE(HasFlag(cat->cc->collisionFlags(), CollisionFlags::Below));

  cat->walk = {2, 0, 0};
  Advance(0.7);  // 1.4 m: its whole width is past the edge at x = 1
  EXPECT_FALSE(cat->cc->isGrounded());
  EXPECT_LT(Feet(cat).y, 1.f);
  EXPECT_LT(cat->cc->velocity().y, -0.5f);
  cat->walk = Vector3(0);
  Advance(1.0);
  EXPECT_TRUE(cat->cc->isGrounded());
  EXPECT_NEAR(Feet(cat).y, cat->cc->skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, AJumpIntoACeilingStopsUnderIt) {
  Floor();
  Box("ceiling", {0, 2.05f, 0}, {4, 0.1f, 4});
  Walker* cat = Cat({0, 0, 0});
  Advance(0.5);
  cat->fallSpeed = 6;  // would rise 1.8 m
  bool bumped = false;
  for (int i = 0; i < 30 && !bumped; ++i) {
    Step();
    bumped = HasFlag(cat->cc->collisionFlags(), CollisionFlags::Above);
  }
  EXPECT_TRUE(bumped);
  EXPECT_NEAR(Feet(cat).y + 1.f, 2.f - cat->cc->skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, ADisabledControllerIgnoresMoveAndIsNotCollidedWith) {
  Floor();
  Walker* cat = Cat({0, 0, 0});
  Advance(0.5);
  CharacterController* cc = cat->cc;
  cat->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, -3}, Vec3::forward, 6.f));
  cc->SetEnabled(false);
  const Vector3 before = Feet(cat);
  EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
  cc->Move({1, 0, 0});
  EXPECT_EQ(Feet(cat), before);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // said once, not every frame
  EXPECT_FALSE(Physics::Raycast({0, 0.5f, -3}, Vec3::forward, 6.f));
  // A ball dropped where the cat stands lands on the floor through it.
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>(0.1f);
  ball->AddComponent<Rigidbody>();
  Advance(1.5);
  EXPECT_NEAR(ball->transform()->position().y, 0.1f, 0.02f);
}

TEST_F(CharacterControllerTest, ReEnablingAfterATeleportCarriesOnFromTheNewPlace) {
  Floor();
  Walker* cat = Cat({0, 0, 0});
  Advance(0.5);
  cat->cc->SetEnabled(false);
  cat->transform()->SetPosition({10, 0.5f, 0});
  cat->cc->SetEnabled(true);
  cat->walk = {1, 0, 0};
  Advance(1.0);
  EXPECT_NEAR(Feet(cat).x, 11.f, 0.05f);
  EXPECT_NEAR(Feet(cat).y, cat->cc->skinWidth, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({Feet(cat).x, 0.5f, -3}, Vec3::forward, hit, 6.f));
  EXPECT_EQ(hit.gameObject(), cat->gameObject());
  EXPECT_FALSE(Physics::Raycast({0, 0.5f, -3}, Vec3::forward, 6.f));
  // Teleported in code while enabled: the same.
  cat->transform()->SetPosition({-5, 0, 0});
  Advance(1.0);
  EXPECT_NEAR(Feet(cat).x, -4.f, 0.05f);
}

TEST_F(CharacterControllerTest, ACapsuleLeftInsideSomethingIsPushedOut) {
  Floor();
  Walker* cat = Cat({0, 0, 0});
  Advance(0.5);
  // A crate dropped onto the cat by code, overlapping it by 10 cm from the side.
  Box("crate", {0.6f, 0.5f, 0}, Vector3(1));
  Step();
  EXPECT_LT(Feet(cat).x, 0.1f - 0.25f + 1e-3f);
  EXPECT_NEAR(Feet(cat).y, cat->cc->skinWidth, 0.02f);
}

}  // namespace
}  // namespace hc::test
