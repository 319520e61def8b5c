/*
 * Sends rays along simple rows of boxes, mostly down +Z from near the origin, and checks which
 * collider is reported and how far away. The boxes are placed so that the expected distance is the
 * centre minus half the size. Besides the plain nearest hit, the cases cover layer masks,
 * triggers, origins inside a collider, colliders riding on a body, and changes made since the last
 * step.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/TriangleMesh.h"

namespace hc::test {
namespace {

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, TheNearestHitNamesTheColliderObjectPointNormalAndDistance) {
  GameObject* near = Box("near", {0, 0, 5}, Vector3(1));
  Box("far", {0, 0, 10}, Vector3(1));
  RaycastHit hit;
  // The near face of a 1 m box at z = 5 is at 4.5. The direction has length 2, and the distance
  // must still come out as 4.5 m, not 2.25.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(Vec3::Distance(hit.point, {0, 0, 4.5f}), 0.f, 1e-4f);
  EXPECT_NEAR(Vec3::Distance(hit.normal, {0, 0, -1}), 0.f, 1e-4f);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.transform(), near->transform());

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.f));  // out of reach
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
  // A direction of zero length and a negative reach are answered with no hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.f));
}

TEST_F(RaycastTest, LayerMasksChooseWhatTheRaySees) {
  // Along the ray: an ignore-raycast marker, a vase, a thief, a wall.
  GameObject* marker = Box("marker", {0, 0, 1}, Vector3(0.5f));
  marker->layer = LayerMask::NameToLayer("Ignore Raycast");
  // The boxes stand one behind the other, so the nearest one whose layer is in the mask wins. With
  // Doduze and Thief in the mask the ray passes marker and vase and stops at the thief. The vase's
  // face is at 3 - 0.25 = 2.75, beyond a reach of 2.
  Box("vase", {0, 0, 3}, Vector3(0.5f))->layer = LayerMask::NameToLayer("InteractableObject");
  Box("thief", {0, 0, 5}, Vector3(0.5f))->layer = LayerMask::NameToLayer("Thief");
  Box("wall", {0, 0, 8}, Vector3(0.5f));
  struct Case {
    int mask;
    float maxDistance;
    const char* expected;  // "" for no hit
  };
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, Physics::kInfinity, "vase"},
      {Physics::kAllLayers, Physics::kInfinity, "marker"},
      {LayerMask::GetMask("InteractableObject"), 2.f, ""},  // the grab reach falls short
      {LayerMask::GetMask("InteractableObject"), Physics::kInfinity, "vase"},
      {LayerMask::GetMask("Thief"), Physics::kInfinity, "thief"},
      {LayerMask::GetMask("Doduze", "Thief"), Physics::kInfinity, "thief"},
      {LayerMask::GetMask("Doduze"), Physics::kInfinity, ""},
      {LayerMask::GetMask("Default"), Physics::kInfinity, "wall"},
      {0, Physics::kInfinity, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mask) + " / " + c.expected);
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, Vec3::forward, hit, c.maxDistance, c.mask);
    // The first character of an empty string is its terminator, so this reads as "a hit is
    // expected if a name is given".
    EXPECT_EQ(found, *c.expected != 0);
    if (found) {
      EXPECT_EQ(hit.gameObject()->name, c.expected);
    }
  }
}

TEST_F(RaycastTest, RaycastAllGivesOneHitPerColliderNearestFirst) {
  // A closed mesh is crossed twice (in and out) but counts once, at its entry.
  auto cube = std::make_shared<TriangleMesh>();
  // The helper only lends its triangles. They come out in world space, so the 100 m are taken off
  // again to centre the cube on its own origin before the mesh object places it at z = 6.
  GameObject* helper = Box("helper", {100, 0, 0}, Vector3(2));
  helper->GetComponent<BoxCollider>()->AppendTriangles(cube->vertices, cube->indices);
  for (Vector3& v : cube->vertices) v -= Vector3(100, 0, 0);
  Object::DestroyImmediate(helper);
  GameObject* mesh = GameObject::Create("mesh");
  mesh->transform()->SetPosition({0, 0, 6});
  mesh->AddComponent<MeshCollider>(cube);
  Box("box", {0, 0, 3}, Vector3(1));

  auto hits = Physics::RaycastAll({0, 0, 0}, Vec3::forward, 20.f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject()->name, "box");
  EXPECT_EQ(hits[1].gameObject(), mesh);
  // The cube is 2 m wide, so the ray enters at 6 - 1 = 5. The far side at 7 would show the wrong
  // distance and a normal along +Z.
  EXPECT_NEAR(hits[1].distance, 5.f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.z, -1.f, 1e-3f);
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryOrTheWorldSaysOtherwise) {
  Box("zone", {0, 0, 2}, Vector3(1))->GetComponent<Collider>()->SetIsTrigger(true);
  Box("wall", {0, 0, 5}, Vector3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
  EXPECT_EQ(hit.gameObject()->name, "zone");
  // A query that says Ignore or Collide has its way over the world's setting, in both directions.
  // A query that says nothing follows the setting, which is why the same plain call finds the zone
  // first and the wall once the setting is off.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 10.f, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name, "wall");
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
  EXPECT_EQ(hit.gameObject()->name, "wall");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 10.f, Physics::kAllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject()->name, "zone");
}

TEST_F(RaycastTest, ARayFromInsideAColliderDoesNotHitIt) {
  // The cat's camera sits inside the cat's own capsule and aims past it.
  GameObject* cat = GameObject::Create("cat");
  cat->AddComponent<CharacterController>();
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({0, 0, 0.2f});
  // The ray starts about 0.36 m from the centre of this 1 m sphere, so well inside it. All layers
  // are in the mask, so it is the inside start that makes the ray pass, not a layer.
  ball->AddComponent<SphereCollider>(1.f);
  Box("door", {0, 0, 4}, Vector3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.3f, 0}, Vec3::forward, hit, 10.f, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject()->name, "door");
}

TEST_F(RaycastTest, AChildColliderReportsTheBodyItRidesOn) {
  GameObject* thief = GameObject::Create("thief");
  thief->transform()->SetPosition({0, 0, 5});
  auto* rb = thief->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // The thief has no collider of its own. The hit therefore names the bag as object but the thief,
  // where the body is, as transform.
  GameObject* bag = Box("bag", {0, 0, 4}, Vector3(0.5f), thief->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
  EXPECT_EQ(hit.gameObject(), bag);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_EQ(hit.transform(), thief->transform());
}

TEST_F(RaycastTest, QueriesSeeWhatCodeMovedOrSwitchedOffThisFrame) {
  GameObject* vase = Box("vase", {0, 0, 3}, Vector3(1));
  GameObject* wall = Box("wall", {0, 0, 8}, Vector3(1));
  RaycastHit hit;
  vase->transform()->SetPosition({0, 0, 6});  // no step in between
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
  // The face is now at 6 - 0.5; the old place would give 2.5.
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
  vase->GetComponent<Collider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
  EXPECT_EQ(hit.gameObject(), wall);
  vase->GetComponent<Collider>()->SetEnabled(true);
  vase->transform()->SetLocalScale(Vector3(3));  // now 3 m wide: its face is 1.5 m nearer
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The wall stays active and in reach. Only its new layer, set without a step in between, keeps
  // it out of the Default mask.
  wall->layer = LayerMask::NameToLayer("Thief");
  vase->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 20.f, LayerMask::GetMask("Default")));
}

}  // namespace
}  // namespace hc::test
