// The outline set and the scene's one outline renderer.
#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/Outline/LinkedSet.h"
#include "game/Outline/OutlineEffect.h"

namespace hc::test {
namespace {

TEST(LinkedSetTest, KeepsTheOrderOfAddingAndIgnoresDoubleAddsAndRemoves) {
  LinkedSet<int> set;
  // Add and Remove return whether the set changed, so a caller can tell a double add from a first
  // one.
  EXPECT_TRUE(set.Add(3));
  EXPECT_TRUE(set.Add(1));
  EXPECT_TRUE(set.Add(2));
  EXPECT_FALSE(set.Add(1));
  EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(set.Remove(1));
  EXPECT_FALSE(set.Remove(1));
  EXPECT_FALSE(set.Contains(1));
  EXPECT_TRUE(set.Add(1));  // back at the end
  EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(set.Count(), 3u);
  LinkedSet<int> copy = set;
  copy.Remove(3);  // a copy has nodes of its own
  EXPECT_TRUE(set.Contains(3));
  EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), (std::vector<int>{2, 1}));
  set.Clear();
  // Clearing has to empty both the order and the lookup, hence the check of Count and of Contains.
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_FALSE(set.Contains(2));
}

class OutlineEffectTest : public EngineTest {
 protected:
  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    effect = cam->AddComponent<OutlineEffect>();
  }
  // Gives the object a renderer before its outline component. Creating the outline doesn't
  // register it for drawing: a test does that with AddOutline.
  OutlineA* Outlined(const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Cube), nullptr);
    return g->AddComponent<OutlineA>();
  }
  // Lists the renderers in the last built frame's outline list, in drawing order. Call Step first,
  // or the list still shows the frame before the change.
  std::vector<MeshRenderer*> Passed() {
    std::vector<MeshRenderer*> out;
    for (const auto& d : RenderWorld::Get().frame().outlines) out.push_back(d.item.renderer);
    return out;
  }
  OutlineEffect* effect = nullptr;
};

TEST_F(OutlineEffectTest, OnlyOneOutlineCameraCanExist) {
  EXPECT_EQ(OutlineEffect::Instance(), effect);
  // The error is expected as soon as the component is added, but the second effect is counted as
  // gone only after the Step.
  GameObject::Create("Second")->AddComponent<OutlineEffect>();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "you can only have one outline camera in the scene"));
  Step();
  EXPECT_EQ(OutlineEffect::Instance(), effect);
  EXPECT_EQ(FindObjectsOfType<OutlineEffect>().size(), 1u);
}

// The pass draws the registered outlines in order of adding; a deactivated object keeps its entry
// but is not drawn, and one behind the camera is skipped by the pass. The lines look as the
// renderer's settings say.
TEST_F(OutlineEffectTest, TheFrameOutlinesWhatIsRegisteredAndSeen) {
  effect->settings.lineThickness = 3.f;
  effect->settings.lineColor2 = Color{1, 1, 0, 1};
  OutlineA* a = Outlined("A", {0, 0, 3});
  OutlineA* b = Outlined("B", {1, 0, 3});
  OutlineA* behind = Outlined("Behind", {0, 0, -3});
  // Registered in the reverse of the order they were created, so the result can only come from the
  // order of adding. The double add of A must not draw it twice.
  effect->AddOutline(b);
  effect->AddOutline(a);
  effect->AddOutline(a);
  effect->AddOutline(behind);
  Step();
  EXPECT_EQ(Passed(), (std::vector<MeshRenderer*>{b->Renderer(), a->Renderer()}));
  EXPECT_FLOAT_EQ(RenderWorld::Get().frame().outline.lineThickness, 3.f);
  EXPECT_EQ(RenderWorld::Get().frame().outline.lineColor2, (Color{1, 1, 0, 1}));
  // Only the drawing stops: the set still contains B afterwards, so it has to be removed
  // explicitly further down.
  b->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(Passed(), (std::vector<MeshRenderer*>{a->Renderer()}));
  EXPECT_TRUE(effect->outlines.Contains(Ref<OutlineA>(b)));
  effect->RemoveOutline(a);
  // Removing an outline that is no longer registered does nothing, so callers needn't check first.
  effect->RemoveOutline(a);
  effect->RemoveOutline(behind);
  effect->RemoveOutline(b);
  Step();
  EXPECT_TRUE(Passed().empty());
}

}  // namespace
}  // namespace hc::test
