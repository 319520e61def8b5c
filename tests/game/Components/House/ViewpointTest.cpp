/*
 * Checks the lookup of viewpoints by name and the placing of a camera at one. The test builds a
 * turned and raised group with two viewpoints, reads them back through the static calls, then
 * places a camera that has a displaced parent of its own and measures its world position and
 * facing.
 */
#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "game/Components/House/Viewpoint.h"

namespace hc::test {
namespace {

class ViewpointTest : public EngineTest {};

TEST_F(ViewpointTest, AViewpointIsFoundByNameAndTheCameraTakesItsWorldPose) {
  GameObject* group = GameObject::Create("Viewpoints");
  group->transform()->SetLocalPosition({0, 2.8f, 0});
  group->transform()->SetLocalEulerAngles({0, 90, 0});
  GameObject* kitchen = GameObject::Create("Kitchen", group->transform());
  kitchen->AddComponent<Viewpoint>();
  kitchen->transform()->SetLocalPosition({1, 1.5f, 0});
  GameObject* hidden = GameObject::Create("Attic", group->transform());
  hidden->AddComponent<Viewpoint>();
  // An inactive viewpoint is still listed and found; the expectations below hold only if the
  // search includes inactive objects.
  hidden->SetActive(false);

  EXPECT_EQ(Viewpoint::Names(), (std::vector<std::string>{"Kitchen", "Attic"}));
  EXPECT_EQ(Viewpoint::Find("Attic"), hidden->GetComponent<Viewpoint>());
  EXPECT_EQ(Viewpoint::Find("Cellar"), nullptr);

  // The camera hangs under a moved parent, as the cat's view does.
  GameObject* cat = GameObject::Create("Cat");
  // With this offset a camera given the viewpoint's pose as a local one would end up 8 m and 6 m
  // away from the values expected below.
  cat->transform()->SetLocalPosition({8, 0, 6});
  GameObject* eye = GameObject::Create("Main Camera", cat->transform());
  auto* camera = eye->AddComponent<Camera>();
  Viewpoint::Find("Kitchen")->Place(*camera);
  const Vector3 p = eye->transform()->position();
  // The group's quarter turn takes the viewpoint's 1 m along x to 1 m along -z.
  EXPECT_NEAR(p.x, 0.f, 1e-4f);
  // Height adds up through the group: 2.8 + 1.5 = 4.3.
  EXPECT_NEAR(p.y, 4.3f, 1e-4f);
  EXPECT_NEAR(p.z, -1.f, 1e-4f);
  const Vector3 f = eye->transform()->forward();
  // The viewpoint has no turn of its own, so it looks along the group's forward, which the 90
  // degree yaw swings from +z to +x.
  EXPECT_NEAR(f.x, 1.f, 1e-4f);
  EXPECT_NEAR(f.z, 0.f, 1e-4f);
}

}  // namespace
}  // namespace hc::test
