/*
 * Checks what ends up in the frame that the render world prepares: the items the camera sees, the
 * order of blended ones, the casters and meshes for the sun's shadow map, and the outlines. The
 * tests build a small scene, call Step or BuildFrame, then read the frame and the renderers'
 * visibility flags. Scene and frame are shared engine state, so a test that changes an object
 * steps again before it reads the result. The last test needs no scene and checks outline
 * thickness alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderWorld.h"

namespace hc::test {
namespace {

// A main camera at the origin looking along +Z, 60° high, from 0.3 m to 100 m.
class RenderWorldTest : public EngineTest {
 protected:
  RenderWorldTest() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 100.f;
  }

  // With a null material the choice is left to CreatePrimitive; the tests count on such a cube
  // landing in the opaque list.
  MeshRenderer* Cube(const std::string& name, Vector3 at, MaterialPtr material = nullptr) {
    GameObject* g = CreatePrimitive(PrimitiveType::Cube, name, nullptr, std::move(material));
    g->transform()->SetPosition(at);
    return g->GetComponent<MeshRenderer>();
  }

  const RenderFrame& frame() { return RenderWorld::Get().frame(); }

  // Compares addresses, so cubes that share a mesh and a material are still told apart.
  static bool Holds(const std::vector<DrawItem>& items, const MeshRenderer* r) {
    for (const DrawItem& d : items)
      if (d.renderer == r) return true;
    return false;
  }

  Camera* camera = nullptr;
};

TEST_F(RenderWorldTest, TheCameraSeesWhatIsInItsViewAndOnItsLayers) {
  struct Case {
    const char* what;
    Vector3 at;
    int layer;
    bool visible;
  };
  // The first and last cases share a position, so only the layer can separate them. In a square
  // view 60° high, the edge at depth 10 lies 10 · tan 30° ≈ 5.77 from the axis. A centre at 5.8 is
  // past that while the cube's side reaches back in, so culling has to go by bounds and not by
  // centres.
  const Case cases[] = {
      {"straight ahead", {0, 0, 5}, 0, true},
      {"behind", {0, 0, -5}, 0, false},
      {"far off to the side", {50, 0, 5}, 0, false},
      {"just touching the view's edge", {5.8f, 0, 10}, 0, true},
      {"past the far plane", {0, 0, 150}, 0, false},
      {"on a layer the camera leaves out", {0, 0, 5}, 9, false},
  };
  // Clears bit 9 alone, so the cases on layer 0 stay in the mask.
  camera->cullingMask = ~(1 << 9);
  std::vector<MeshRenderer*> made;
  for (const Case& c : cases) {
    MeshRenderer* r = Cube(c.what, c.at);
    r->gameObject()->layer = c.layer;
    made.push_back(r);
  }
  Step();
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(made[i]->isVisible(), cases[i].visible);
    EXPECT_EQ(Holds(frame().opaque, made[i]), cases[i].visible);
  }

  made[0]->SetEnabled(false);
  Step();
  EXPECT_FALSE(made[0]->isVisible()) << "a disabled renderer is not drawn";
  EXPECT_FALSE(Holds(frame().opaque, made[0]));
  // Cube 3 was visible in the first frame, so its flag has to be cleared even though no camera is
  // left to cull with.
  camera->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(frame().hasCamera);
  EXPECT_FALSE(made[3]->isVisible()) << "nothing is seen without a camera";
}

TEST_F(RenderWorldTest, BlendedSurfacesComeFarToNearAfterTheOpaqueOnes) {
  auto glass = std::make_shared<Material>(Color{1, 1, 1, 0.5f});
  // Created neither far to near nor near to far, so the expected order can only come from sorting.
  // The solid cube stands between two glass ones and still belongs in the other list.
  MeshRenderer* near = Cube("near", {0, 0, 4}, glass);
  MeshRenderer* far = Cube("far", {0, 0, 12}, glass);
  MeshRenderer* middle = Cube("middle", {0, 0, 8}, glass);
  MeshRenderer* solid = Cube("solid", {0, 0, 6});
  Step();
  ASSERT_EQ(frame().transparent.size(), 3u);
  EXPECT_EQ(frame().transparent[0].renderer, far);
  EXPECT_EQ(frame().transparent[1].renderer, middle);
  EXPECT_EQ(frame().transparent[2].renderer, near);
  ASSERT_EQ(frame().opaque.size(), 1u);
  EXPECT_EQ(frame().opaque[0].renderer, solid);
}

TEST_F(RenderWorldTest, TheBrightestSunCastsShadowsFromWhatCastsAndStandsInItsWay) {
  // Created before the sun, so taking the first light found would fail the direction check below.
  GameObject* dim = GameObject::Create("Dim");
  dim->AddComponent<Light>()->intensity = 0.2f;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
  Light* light = sun->AddComponent<Light>();
  light->intensity = 1.f;
  Cube("floor", {0, -1, 5});
  // Above the view and out of it, but between the sun and the floor the camera sees.
  MeshRenderer* overhead = Cube("overhead", {0, 8, 5});
  MeshRenderer* noShadow = Cube("no shadow", {1, 0, 5});
  noShadow->castShadows = false;
  MeshRenderer* glass = Cube("glass", {-1, 0, 5}, std::make_shared<Material>(Color{1, 1, 1, 0.3f}));
  Step();
  const RenderFrame::Sun& s = frame().sun;
  ASSERT_TRUE(s.present);
  EXPECT_NEAR(s.direction.y, -1, 1e-4) << "the brighter of the two lights";
  // At depth 5 the view reaches 5 · tan 30° ≈ 2.9 upwards, far below a cube at height 8. Casters
  // therefore can't be picked from the visible renderers alone.
  EXPECT_FALSE(overhead->isVisible());
  EXPECT_TRUE(Holds(s.casters, overhead));
  EXPECT_FALSE(Holds(s.casters, noShadow));
  EXPECT_FALSE(Holds(s.casters, glass)) << "blended surfaces cast no shadow";

  // The dim light is still on here, so the empty list also shows that it doesn't take over the
  // shadows.
  light->shadows = Light::Shadows::None;
  Step();
  EXPECT_TRUE(frame().sun.casters.empty());
  sun->SetActive(false);
  // Both lights have to go, or the dim one would be left as the brightest.
  dim->SetActive(false);
  Step();
  EXPECT_FALSE(frame().sun.present);
}

// Round shapes covering few pixels are drawn coarser; in the shadow map too, and a caster smaller
// than one of its texels is left out. Other meshes keep their own.
TEST_F(RenderWorldTest, SmallOrFarRoundShapesAreDrawnCoarser) {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({90, 0, 0});
  sun->AddComponent<Light>();
  struct Case {
    const char* what;
    PrimitiveType shape;
    Vector3 at;
    float scale;
    int detail;  // on screen
    bool casts;
  };
  // In a view 60° and 720 pixels high, something one unit across at distance d covers about 720 /
  // (2 · d · tan 30°) pixels: 208 at distance 3 and 21 at distance 30. The bead at scale 0.05 and
  // the dust at 0.002 both stay under one pixel, yet only the dust is dropped as a caster. The box
  // is as small as the pole and keeps detail 0.
  const Case cases[] = {
      {"a ball near the eye", PrimitiveType::Sphere, {0, 0, 3}, 1.f, 0, true},
      {"a ball across the room", PrimitiveType::Sphere, {0, 0, 30}, 1.f, 1, true},
      {"a bead far off", PrimitiveType::Sphere, {0, 0, 40}, 0.05f, 2, true},
      {"a grain of dust", PrimitiveType::Sphere, {0.2f, 0, 2}, 0.002f, 2, false},
      {"a far pole", PrimitiveType::Cylinder, {1, 0, 35}, 0.3f, 2, true},
      {"a far box", PrimitiveType::Cube, {-1, 0, 35}, 0.3f, 0, true},
  };
  std::vector<MeshRenderer*> made;
  for (const Case& c : cases) {
    GameObject* g = CreatePrimitive(c.shape, c.what);
    g->transform()->SetPosition(c.at);
    g->transform()->SetLocalScale(Vector3(c.scale));
    made.push_back(g->GetComponent<MeshRenderer>());
  }
  // The detail depends on the size in pixels, so the frame is built for a fixed screen size.
  RenderWorld::Get().BuildFrame(1280, 720);
  auto drawn = [](const std::vector<DrawItem>& items, const MeshRenderer* r) -> const Mesh* {
    for (const DrawItem& d : items)
      if (d.renderer == r) return d.mesh;
    return nullptr;
  };
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Mesh* full = made[i]->mesh.get();
    // Meshes are compared by address, so PrimitiveDetail has to hand out the same mesh for the
    // same level each time.
    EXPECT_EQ(drawn(frame().opaque, made[i]), PrimitiveDetail(full, cases[i].detail));
    const Mesh* shadow = drawn(frame().sun.casters, made[i]);
    EXPECT_EQ(shadow != nullptr, cases[i].casts);
    // Even the near ball, drawn in full on screen, gets a coarser mesh in the shadow map. Cubes
    // are skipped because they have no coarser form.
    if (shadow && cases[i].shape != PrimitiveType::Cube) {
      EXPECT_NE(shadow, full);
    }
  }
  const Mesh* sphere = GetPrimitiveMesh(PrimitiveType::Sphere).get();
  EXPECT_LT(PrimitiveDetail(sphere, 1)->triangleCount(), sphere->triangleCount() / 3);
  EXPECT_LT(PrimitiveDetail(sphere, 2)->triangleCount(),
            PrimitiveDetail(sphere, 1)->triangleCount());
}

// Casters that stand still come first and keep their part of the shadow map (the same version)
// until one of them moves, leaves, or the map follows the view elsewhere.
TEST_F(RenderWorldTest, StillCastersKeepTheirShadowUntilSomethingChanges) {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({60, 20, 0});
  sun->AddComponent<Light>();
  MeshRenderer* table = Cube("table", {0, 0, 5});
  MeshRenderer* chair = Cube("chair", {1, 0, 5});
  MeshRenderer* cat = Cube("cat", {-1, 0, 5});
  // The still casters are the first stillCasters entries of the list; the moving ones follow.
  auto stillOnes = [&] {
    std::vector<const MeshRenderer*> out;
    for (size_t i = 0; i < frame().sun.stillCasters; ++i)
      out.push_back(frame().sun.casters[i].renderer);
    return out;
  };
  // The cat moves a little on each step after the first, while table and chair rest long enough to
  // count as still.
  for (int i = 0; i < 40; ++i) {
    cat->transform()->SetPosition({-1, 0, 5.f + 0.01f * static_cast<float>(i)});
    Step();
  }
  EXPECT_THAT(stillOnes(), ::testing::UnorderedElementsAre(table, chair));
  EXPECT_EQ(frame().sun.casters.size(), 3u);
  const uint64_t kept = frame().sun.stillVersion;
  cat->transform()->SetPosition({-1, 0.5f, 5});
  Step();
  EXPECT_EQ(frame().sun.stillVersion, kept) << "a moving caster leaves the still part alone";

  chair->transform()->SetPosition({1.5f, 0, 5});
  Step();
  EXPECT_NE(frame().sun.stillVersion, kept) << "a still caster moved";
  // The chair leaves the still part in the very frame in which it moved.
  EXPECT_THAT(stillOnes(), ::testing::ElementsAre(table));

  // Lets the casters come to rest, so that the next change of version can only come from the
  // camera's move.
  for (int i = 0; i < 40; ++i) Step();
  const uint64_t settled = frame().sun.stillVersion;
  camera->transform()->SetPosition({0, 0, 20});
  Step();
  EXPECT_NE(frame().sun.stillVersion, settled) << "the map followed the view";
}

TEST_F(RenderWorldTest, OutlinesGoToTheRenderersTheSourceCameraSees) {
  MeshRenderer* seen = Cube("seen", {0, 0, 5});
  MeshRenderer* hidden = Cube("behind", {0, 0, -5});
  MeshRenderer* otherLayer = Cube("other layer", {1, 0, 5});
  otherLayer->gameObject()->layer = 4;
  MeshRenderer* doomed = Cube("doomed", {-1, 0, 5});
  MeshRenderer* eraser = Cube("eraser", {2, 0, 5});
  OutlinePass& pass = RenderWorld::Get().outline;
  // An entry holds the renderer, the index of its line colour and whether it erases. The order
  // matters, since the outlines are expected in the order of their targets.
  pass.targets = {{seen, 0, false}, {hidden, 1, false}, {doomed, 2, false}, {eraser, 7, true}};
  // Its entry stays in the targets after the object is gone, and the pass has to skip it.
  Destroy(doomed->gameObject());
  Step(2);  // gone at the end of the first
  ASSERT_EQ(frame().outlines.size(), 2u);
  EXPECT_EQ(frame().outlines[0].item.renderer, seen);
  EXPECT_EQ(frame().outlines[0].color, 0);
  EXPECT_EQ(frame().outlines[1].item.renderer, eraser);
  EXPECT_TRUE(frame().outlines[1].erase);
  EXPECT_EQ(frame().outlines[1].color, 2) << "colours past the three lines are clamped";

  // Another source camera that leaves out layer 0 but draws layer 4.
  GameObject* other = GameObject::Create("Outline source");
  Camera* source = other->AddComponent<Camera>();
  source->cullingMask = 1 << 4;
  // The main camera still draws both layers, so the source camera's mask alone decides here.
  pass.sourceCamera = source;
  pass.targets = {{seen, 1, false}, {otherLayer, 1, false}};
  Step();
  ASSERT_EQ(frame().outlines.size(), 1u);
  EXPECT_EQ(frame().outlines[0].item.renderer, otherLayer);
}

TEST(OutlineSettingsTest, LinesKeepTheirLookAcrossScreenSizes) {
  struct Case {
    float thickness;
    bool scale;
    int height;
    float pixels;
  };
  // Scaling is relative to a height of 720: 1.25 · 1440 / 720 = 2.5 and 2 · 360 / 720 = 1. Without
  // scaling the height has no effect, and a line of 0.2 is raised to the minimum of one pixel.
  const Case cases[] = {
      {1.25f, true, 720, 1.25f},   {1.25f, true, 1440, 2.5f}, {2.f, true, 360, 1.f},
      {1.25f, false, 2160, 1.25f}, {0.2f, false, 720, 1.f},
  };
  for (const Case& c : cases) {
    OutlineSettings s;
    s.lineThickness = c.thickness;
    s.scaleWithScreenSize = c.scale;
    EXPECT_FLOAT_EQ(s.PixelThickness(c.height), c.pixels) << c.thickness << " at " << c.height;
  }
}

}  // namespace
}  // namespace hc::test
