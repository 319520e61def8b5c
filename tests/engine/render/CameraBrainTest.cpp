// The camera rig: the main camera takes the live virtual camera with the highest priority and
// blends to a new one.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace hc::test {
namespace {

// Gives each test a main camera with a brain and no virtual cameras; a test adds its own through
// Virtual, and the order of those calls matters because it breaks ties in priority.
class CameraBrainTest : public EngineTest {
 protected:
  CameraBrainTest() {
    GameObject* g = GameObject::Create("Main Camera");
    g->tag = "MainCamera";
    camera = g->AddComponent<Camera>();
    brain = g->AddComponent<CameraBrain>();
  }
  VirtualCamera* Virtual(const char* name, int priority, const Vector3& at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* v = g->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  Vector3 Where() const { return camera->transform()->position(); }

  Camera* camera;
  CameraBrain* brain;
};

TEST_F(CameraBrainTest, TheLiveCameraWithTheHighestPriorityWinsAndTheLatestAmongEquals) {
  VirtualCamera* low = Virtual("low", 5, {1, 0, 0});
  VirtualCamera* high = Virtual("high", 20, {2, 0, 0});
  VirtualCamera* equal = Virtual("equal", 20, {3, 0, 0});
  // Both high and equal have 20, so the one made later wins.
  EXPECT_EQ(CameraBrain::Choose(), equal);
  equal->SetEnabled(false);
  EXPECT_EQ(CameraBrain::Choose(), high);
  // Switching off the whole object must take its camera out just as disabling the component did.
  high->gameObject()->SetActive(false);
  EXPECT_EQ(CameraBrain::Choose(), low);
  high->gameObject()->SetActive(true);  // alive again, and now the latest of the twenty
  // Enabled after high came back, so equal is the latest again and wins the tie at 20.
  equal->SetEnabled(true);
  EXPECT_EQ(CameraBrain::Choose(), equal);
  Destroy(equal->gameObject());
  Step();
  EXPECT_EQ(CameraBrain::Choose(), high);
}

TEST_F(CameraBrainTest, TheFirstCameraIsACutAndAChangeBlendsOverTheBlendTime) {
  brain->defaultBlend = 0.5f;
  VirtualCamera* player = Virtual("player", 10, {0, 1, 0});
  player->fieldOfView = 70;
  // There is no earlier virtual camera to blend from, so one step must land exactly on the
  // position and field of view, despite the blend time of 0.5 s.
  Step();
  EXPECT_EQ(Where(), Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70);
  EXPECT_FALSE(brain->IsBlending());

  VirtualCamera* cut = Virtual("cut scene", 50, {10, 1, 0});
  cut->fieldOfView = 40;
  Advance(0.25);  // half the blend: eased in and out, the middle is the midpoint
  EXPECT_EQ(brain->ActiveVirtualCamera(), cut);
  EXPECT_TRUE(brain->IsBlending());
  // Halfway from x = 0 to x = 10 is 5. The tolerance leaves room for where the steps fall, and the
  // wider limits below rule out a camera that has not left or has already arrived.
  EXPECT_NEAR(Where().x, 5, 0.35f);
  EXPECT_GT(Where().x, 0.5f);
  EXPECT_LT(Where().x, 9.5f);
  EXPECT_GT(camera->fieldOfView, 40);
  EXPECT_LT(camera->fieldOfView, 70);
  // 0.25 + 0.3 = 0.55 s, just past the blend time, so the values must now be exact and not merely
  // close.
  Advance(0.3);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Where(), Vector3(10, 1, 0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

  // The cut scene's camera goes: back to the player's, blending again.
  cut->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), player);
  // A cut would already have put x at 0; one step into the blend it must still be on the way from
  // 10.
  EXPECT_GT(Where().x, 0.5f);
  Advance(0.6);
  EXPECT_EQ(Where(), Vector3(0, 1, 0));
}

TEST_F(CameraBrainTest, AFollowingCameraRidesOnItsTargetAndNoLiveCameraLeavesTheCameraBe) {
  GameObject* cat = GameObject::Create("cat");
  cat->transform()->SetPosition({4, 0, 4});
  // The turn shows whether the offset is taken in the cat's own axes. Its +Z now points along
  // world +X, so a metre behind (4, 0, 4) and half a metre up is (3, 0.5, 4), not (4, 0.5, 3).
  cat->transform()->SetEulerAngles({0, 90, 0});
  VirtualCamera* follow = Virtual("follow", 10, {0, 0, 0});
  follow->follow = cat->transform();
  follow->followOffset = {0, 0.5f, -1};  // half a metre up, a metre behind
  Step();
  EXPECT_NEAR(glm::distance(Where(), cat->transform()->TransformPoint({0, 0.5f, -1})), 0, 1e-5f);
  // Both are unit vectors, so a dot product of 1 means the camera looks the way the cat faces.
  EXPECT_NEAR(glm::dot(camera->transform()->forward(), cat->transform()->forward()), 1, 1e-5f);
  cat->transform()->SetPosition({0, 0, 0});
  // One step is enough to catch up with the moved target: following does not lag or blend.
  Step();
  EXPECT_NEAR(glm::distance(Where(), cat->transform()->TransformPoint({0, 0.5f, -1})), 0, 1e-5f);

  follow->gameObject()->SetActive(false);
  // Taken after the last live camera has gone but before the step, to show that the step itself
  // does not move the main camera.
  const Vector3 before = Where();
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(Where(), before);
}

}  // namespace
}  // namespace hc::test
