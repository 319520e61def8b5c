/*
 * Checks the transform hierarchy by moving a few objects and comparing world and local poses with
 * values worked out by hand. Each test builds its own small tree, then goes back and forth between
 * the two spaces, so an error in composing or in inverting a parent's pose shows up as a wrong
 * number. The order of calls matters within a test, since later expectations start from the pose
 * or sibling order the earlier ones left.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace hc::test {
namespace {

// Compares axis by axis, so eps bounds each component and not the distance. The checks are
// non-fatal: all three axes are reported, but at the lines in here and not at the caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPoseComposesThroughParentsAndFollowsTheirChanges) {
  GameObject* shelf = GameObject::Create("shelf");
  GameObject* cup = GameObject::Create("cup", shelf->transform());
  shelf->transform()->SetPosition({10, 0, 0});
  shelf->transform()->SetRotation(Quat::Euler(0, 90, 0));
  shelf->transform()->SetLocalScale({2, 2, 2});
  cup->transform()->SetLocalPosition({0, 0, 1});
  // Local +Z of a shelf turned 90 degrees about Y points along world +X, doubled by the scale.
  ExpectNear(cup->transform()->position(), {12, 0, 0});
  ExpectNear(cup->transform()->forward(), {1, 0, 0});
  ExpectNear(cup->transform()->lossyScale(), {2, 2, 2});

  uint64_t before = cup->transform()->poseVersion();
  // The flag has to be cleared by hand first, or the setters above could already account for it
  // being true after the shelf moves.
  cup->transform()->hasChanged = false;
  shelf->transform()->SetPosition({0, 0, 0});
  EXPECT_TRUE(cup->transform()->hasChanged);
  EXPECT_GT(cup->transform()->poseVersion(), before);
  ExpectNear(cup->transform()->position(), {2, 0, 0});

  // Setting the world position of a child writes the local one under the parent.
  cup->transform()->SetPosition({0, 4, 0});
  // The shelf is now at the origin with scale 2, so a world height of 4 is 4 / 2 = 2 in its space.
  ExpectNear(cup->transform()->localPosition(), {0, 2, 0});
  ExpectNear(cup->transform()->InverseTransformPoint({0, 4, 0}), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
  GameObject* mouth = GameObject::Create("mouth");
  mouth->transform()->SetPosition({0, 1, 0});
  mouth->transform()->SetRotation(Quat::Euler(0, 180, 0));
  GameObject* sock = GameObject::Create("sock");
  sock->transform()->SetPosition({3, 0, 0});

  sock->transform()->SetParent(mouth->transform());
  ExpectNear(sock->transform()->position(), {3, 0, 0});
  // The world offset from the mouth is (3, -1, 0); undoing its half turn about Y flips X and gives
  // (-3, -1, 0).
  ExpectNear(sock->transform()->localPosition(), {-3, -1, 0});
  EXPECT_EQ(mouth->transform()->childCount(), 1);

  // Without a parent the local position is the world position, so the next line also puts the sock
  // at world (0, 0, 1).
  sock->transform()->SetParent(nullptr);
  sock->transform()->SetLocalPosition({0, 0, 1});
  sock->transform()->SetParent(mouth->transform(), false);
  ExpectNear(sock->transform()->localPosition(), {0, 0, 1});
  // The half turn takes local (0, 0, 1) to (0, 0, -1), and the mouth's height adds 1 in Y.
  ExpectNear(sock->transform()->position(), {0, 1, -1});

  // Cycles are refused.
  mouth->transform()->SetParent(sock->transform());
  // The sock is still the mouth's child here, so taking it as parent would close a loop. The
  // refused call leaves the mouth a root and logs an error.
  EXPECT_EQ(mouth->transform()->parent(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, SiblingOrderAndLookupByName) {
  GameObject* cage = GameObject::Create("cage");
  for (const char* n : {"a", "b", "c"}) GameObject::Create(n, cage->transform());
  Transform* t = cage->transform();
  Transform* c = t->Find("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(t->GetChild(0)->gameObject()->name, "c");
  EXPECT_EQ(t->GetChild(1)->gameObject()->name, "a");
  // The order is c, a, b at this point; moving a past the end gives c, b, a.
  t->GetChild(1)->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(t->GetChild(2)->gameObject()->name, "a");
  GameObject::Create("door", t->Find("b"));
  EXPECT_NE(t->Find("b/door"), nullptr);
  EXPECT_EQ(t->Find("b/window"), nullptr);
  EXPECT_EQ(t->GetChild(7), nullptr);
}

TEST_F(TransformTest, LookAtAndRotate) {
  GameObject* eye = GameObject::Create("eye");
  eye->transform()->SetPosition({1, 0, 1});
  eye->transform()->LookAt(Vector3{1, 0, 5});
  ExpectNear(eye->transform()->forward(), {0, 0, 1});
  eye->transform()->LookAt(Vector3{5, 0, 1});
  ExpectNear(eye->transform()->forward(), {1, 0, 0});
  ExpectNear(eye->transform()->up(), {0, 1, 0});
  eye->transform()->Rotate({0, 90, 0});
  ExpectNear(eye->transform()->forward(), {0, 0, -1});
  // The yaw of 90 from LookAt plus the 90 of Rotate makes 180. The angle is in degrees and gets a
  // wider tolerance than the unit vectors.
  ExpectNear(eye->transform()->eulerAngles(), {0, 180, 0}, 1e-3f);
  // The move is along the object's own axes: forward is world -Z, so 2 ahead of (1, 0, 1) is (1,
  // 0, -1).
  eye->transform()->Translate({0, 0, 2});
  ExpectNear(eye->transform()->position(), {1, 0, -1});
}

}  // namespace
}  // namespace hc::test
