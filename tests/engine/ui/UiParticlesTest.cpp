// The particle effect drawn in the canvas: quads in screen pixels at the effect's place, sized by
// the canvas scale, faded at the end of life, and left out of the 3D pass.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"

namespace hc::test {
namespace {

class UiParticlesTest : public EngineTest {
 protected:
  UiParticlesTest() {
    RectTransform* root = RectTransform::Create("Canvas");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.f;
    rt = RectTransform::Create("Burst", root);
    rt->SetAnchoredPosition(Vector2(50.f, 20.f));
    effect = rt->gameObject()->AddComponent<UiParticles>();
    effect->color = Color{1.f, 0.5f, 1.f, 1.f};
    ps = rt->gameObject()->GetComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.rateOverTime = 0.f;
    ps->main.bursts = {{0.f, 10}};
    ps->main.startSpeedMin = ps->main.startSpeedMax = 0.f;
    ps->main.startSizeMin = ps->main.startSizeMax = 10.f;
    ps->main.startLifetimeMin = ps->main.startLifetimeMax = 1.f;
    ps->main.shape = ParticleSystem::Shape::Sphere;
    ps->main.radius = 0.f;
    ps->main.startColor = Color{1.f, 1.f, 0.f, 1.f};
  }
  RectTransform* rt = nullptr;
  UiParticles* effect = nullptr;
  ParticleSystem* ps = nullptr;
};

TEST_F(UiParticlesTest, ParticlesAreDrawnAtTheEffectInScreenPixelsAndFadeOut) {
  ASSERT_NE(ps, nullptr);  // made with the graphic
  EXPECT_TRUE(ps->drawnInCanvas);
  EXPECT_FALSE(effect->raycastTarget);
  ps->Play();
  Step();
  std::vector<UiParticles::Quad> quads;
  effect->CollectQuads(quads);
  ASSERT_EQ(quads.size(), 10u);
  const Vector2 centre = rt->screenRect().center();
  EXPECT_NEAR(quads[0].center.x, centre.x, 0.01f);
  EXPECT_NEAR(quads[0].center.y, centre.y, 0.01f);
  EXPECT_FLOAT_EQ(quads[0].halfSize, 10.f);  // 10 canvas units at scale 2
  EXPECT_FLOAT_EQ(quads[0].color.g, 0.5f);   // yellow × the graphic's colour
  EXPECT_FLOAT_EQ(quads[0].color.b, 0.f);
  EXPECT_FLOAT_EQ(quads[0].color.a, 1.f);

  Advance(0.85 - Time::time);  // 85 % of the life: half way through the fade from 70 %
  effect->CollectQuads(quads);
  ASSERT_FALSE(quads.empty());
  EXPECT_NEAR(quads[0].color.a, 0.5f, 0.06f);
  Advance(0.3);
  effect->CollectQuads(quads);
  EXPECT_TRUE(quads.empty());
}

TEST_F(UiParticlesTest, TheCanvasDrawsTheEffectAndThe3DPassLeavesItOut) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->gameObject()->tag = "MainCamera";
  ps->Play();
  Step();
  std::vector<UiDrawItem> items;
  UiSystem::Get().CollectDrawList(items);
  EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                          [&](const UiDrawItem& i) { return i.graphic == effect; }));
  EXPECT_TRUE(RenderWorld::Get().BuildFrame(1280, 720).particles.empty());

  // The same effect without the graphic belongs to the 3D world.
  ps->drawnInCanvas = false;
  EXPECT_EQ(RenderWorld::Get().BuildFrame(1280, 720).particles.size(), 1u);
}

}  // namespace
}  // namespace hc::test
