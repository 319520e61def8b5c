// The hint marker's clamping: on screen up to exactly 200 px from an edge, pinned to the margin
// and turned into an arrow past it, and at the bottom margin for a target behind the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/Components/GameManager.h"
#include "game/Components/UI/Prism.h"

namespace hc::test {
namespace {

class PrismTest : public EngineTest {
 protected:
  PrismTest() {
    InputDevice::SetScreen(1280, 720, 96.f);
    RectTransform* root = RectTransform::Create("Prism");
    prism = root->gameObject()->AddComponent<Prism>();
    RectTransform* visible = RectTransform::Create("Visible", root);
    RectTransform* distance = RectTransform::Create("Distance", visible);
    distance->gameObject()->AddComponent<Text>();
    RectTransform* hidden = RectTransform::Create("NonVisible", root);
    RectTransform* direction = RectTransform::Create("Direction", hidden);
    prism->visiblePrism = visible->gameObject();
    prism->visiblePrismDistanceText = distance->gameObject()->GetComponent<Text>();
    prism->nonVisiblePrism = hidden->gameObject();
    prism->nonVisiblePrismDirection = direction->transform();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    GameObject* target = GameObject::Create("Vase");
    prism->followTransform = target->transform();
    cat = GameObject::Create("Cat");
    GameManager::Instance()->player = cat->AddComponent<Player>();
  }
  bool Visible() const { return prism->visiblePrism->activeSelf(); }
  bool Arrow() const { return prism->nonVisiblePrism->activeSelf(); }
  // The arrow's turn about the screen axis, in [0, 360).
  float ArrowAngle() const {
    float z = std::fmod(prism->nonVisiblePrismDirection->localEulerAngles().z, 360.f);
    return z < -1e-3f ? z + 360.f : z;
  }

  Prism* prism;
  Camera* camera;
  GameObject* cat;
};

TEST_F(PrismTest, TwoHundredPixelsFromAnEdgeIsOnScreenAndOnePixelMoreIsPinned) {
  struct Case {
    Vector3 screen;
    Vector2 placed;
    bool visible;
  };
  const Case cases[] = {
      {{640, 360, 5}, {640, 360}, true},     // the middle
      {{200, 360, 5}, {200, 360}, true},     // exactly 200 px from the left
      {{1080, 360, 5}, {1080, 360}, true},   // exactly 200 px from the right
      {{640, 200, 5}, {640, 200}, true},     // ... from the bottom
      {{640, 520, 5}, {640, 520}, true},     // ... from the top
      {{199, 360, 5}, {200, 360}, false},    // 201 px from the left
      {{1081, 360, 5}, {1080, 360}, false},  // 201 px from the right
      {{640, 199, 5}, {640, 200}, false},   {{640, 521, 5}, {640, 520}, false},
      {{-900, 2000, 5}, {200, 520}, false},  // off two edges at once
      {{640, 600, -3}, {640, 200}, false},   // behind: the bottom margin whatever y was
      {{640, 360, 0}, {640, 200}, false},    // in the camera's plane counts as behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y << ", " << c.screen.z);
    prism->Place(c.screen);
    EXPECT_EQ(prism->targetPos, c.placed);
    EXPECT_EQ(prism->transform()->position(), Vector3(c.placed, 0));
    EXPECT_EQ(Visible(), c.visible);
    EXPECT_EQ(Arrow(), !c.visible);
  }
}

TEST_F(PrismTest, TheArrowTurnsTowardsTheTargetAndTheReadoutCutsTheDistance) {
  prism->Place({1500, 360, 5});  // far right: the vector points along the screen's right
  EXPECT_NEAR(ArrowAngle(), 180, 1e-3f);
  prism->Place({-300, 360, 5});  // far left: opposite
  EXPECT_NEAR(std::fmod(ArrowAngle() + 1.f, 360.f) - 1.f, 0, 1e-3f);
  prism->Place({200, 1000, 5});  // straight up from the pinned marker at (200, 520)
  EXPECT_NEAR(ArrowAngle(), 90, 1e-3f);

  // Through the camera: 3.9 m ahead of the camera, the cat 0.9 m further back reads "4m" at 4.8.
  prism->followTransform->SetPosition({0, 0, 3.9f});
  cat->transform()->SetPosition({0, 0, -0.9f});
  prism->Follow();
  EXPECT_TRUE(Visible());
  EXPECT_EQ(prism->visiblePrismDistanceText->text(), "4m");
  cat->transform()->SetPosition({0, 0, 0});
  prism->Follow();
  EXPECT_EQ(prism->visiblePrismDistanceText->text(), "3m");

  prism->followTransform->SetPosition({0.5f, 2, -4});  // behind the camera
  prism->Follow();
  EXPECT_FALSE(Visible());
  EXPECT_EQ(prism->targetPos.y, Prism::kMargin);
  EXPECT_EQ(prism->visiblePrismDistanceText->text(), "3m") << "no readout behind the camera";
}

}  // namespace
}  // namespace hc::test
