/*
 * Checks the geometry and ownership rules of the render data: meshes, bounds, textures, materials
 * and composite models. The shape tests measure triangles directly, with SignedVolume and with
 * normals computed from the winding, so they do not lean on what a mesh says of itself. The later
 * tests build objects in the engine fixture and check what is shared between renderers, what is
 * copied, and how bounds follow an object. Failed texture loads are also checked through the
 * fixture's log.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "AllowedDataFolder.h"
#include "EngineFixture.h"
#include "engine/render/CompositeModel.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace hc::test {
namespace {

// Volume by the divergence theorem: positive only when every triangle turns outwards and the
// surface is closed.
float SignedVolume(const Mesh& m) {
  // Each triangle forms a tetrahedron with the origin, whose volume is a · (b × c) / 6. For the
  // unit cube each of the 12 triangles adds 0.5, and 6 / 6 = 1. Reversed winding flips the sign of
  // its share.
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
            c = m.vertices[m.indices[i + 2]];
    v += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(v / 6.0);
}

TEST(PrimitiveMeshTest, ShapesHaveTheirSizeFaceOutwardsAndCarryMatchingNormals) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
    float volume;    // 0 for open surfaces
    Vector3 facing;  // open surfaces: the side they face
  };
  const float pi = Mathf::PI;
  // The round shapes have radius 0.5, hence 0.25 for r² and 0.125 for r³. A capsule 2 high is a
  // cylinder of height 1 between two half spheres, while the cylinder uses its full height of 2.
  const Case cases[] = {
      {PrimitiveType::Cube, {1, 1, 1}, 1.f, {}},
      {PrimitiveType::Sphere, {1, 1, 1}, 4.f / 3.f * pi * 0.125f, {}},
      {PrimitiveType::Capsule, {1, 2, 1}, pi * 0.25f * 1.f + 4.f / 3.f * pi * 0.125f, {}},
      {PrimitiveType::Cylinder, {1, 2, 1}, pi * 0.25f * 2.f, {}},
      {PrimitiveType::Plane, {10, 0, 10}, 0.f, Vec3::up},
      {PrimitiveType::Quad, {1, 1, 0}, 0.f, Vec3::back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PrimitiveName(c.type));
    MeshPtr m = GetPrimitiveMesh(c.type);
    ASSERT_NE(m, nullptr);
    std::string error;
    EXPECT_TRUE(m->Validate(&error)) << error;
    EXPECT_EQ(m, GetPrimitiveMesh(c.type)) << "one shared mesh per shape";
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m->bounds().size()[axis], c.size[axis], 1e-4);
    EXPECT_NEAR(glm::length(m->bounds().center), 0, 1e-4);
    if (c.volume > 0) {
      // Tessellation takes a little off the round shapes.
      EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * 0.03f);
    }
    int agree = 0, triangles = 0;
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      uint32_t ia = m->indices[i], ib = m->indices[i + 1], ic = m->indices[i + 2];
      // The cross product follows the winding, and its length is twice the triangle's area.
      Vector3 n = glm::cross(m->vertices[ib] - m->vertices[ia], m->vertices[ic] - m->vertices[ia]);
      if (glm::length(n) < 1e-7f) continue;  // the poles' slivers
      ++triangles;
      if (c.volume == 0) {
        EXPECT_GT(glm::dot(n, c.facing), 0);
      }
      // The sum is not normalised because only the sign of the dot product counts.
      Vector3 normal = m->normals[ia] + m->normals[ib] + m->normals[ic];
      agree += glm::dot(n, normal) > 0 ? 1 : 0;
    }
    // Without this, a mesh with no usable triangle would pass the next check as 0 == 0.
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(agree, triangles) << "vertex normals point the way the triangles face";
  }
}

TEST(PrimitiveMeshTest, CopiesAndBuiltMeshesAreNewMeshesAndBadOnesAreCaught) {
  MeshPtr a = MeshBuilder::Box({2, 1, 3});
  MeshPtr b = MeshBuilder::Box({2, 1, 3});
  // Built meshes are not cached by size: two equal boxes have different ids, unlike the
  // primitives, which are shared.
  EXPECT_NE(a->id(), b->id());
  EXPECT_NEAR(a->bounds().size().z, 3, 1e-5);
  Mesh copy = *a;
  EXPECT_NE(copy.id(), a->id()) << "a GPU cache must not take a copy for the original";

  std::string error;
  // The index lies far beyond the box's vertices, so Validate must refuse it.
  copy.indices.push_back(9999);
  EXPECT_FALSE(copy.Validate(&error));
  // Takes the bad index away again, so that the missing normal is the only fault left and the
  // message must name it.
  copy.indices.resize(copy.indices.size() - 1);
  copy.normals.pop_back();
  EXPECT_FALSE(copy.Validate(&error));
  EXPECT_NE(error.find("normals"), std::string::npos) << error;
}

TEST(BoundsTest, ATurnedAndScaledBoxStillHoldsTheMesh) {
  // The second value is the half size, so this is a cube of side 1 about the origin.
  Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  // Applies from right to left: stretch x to 2, turn about y, then move. Another order would skew
  // the box or swing its centre away from (1, 2, 3).
  Matrix4x4 m = glm::translate(Matrix4x4(1), Vector3(1, 2, 3)) *
                glm::mat4_cast(Quat::Euler(0, 45, 0)) * glm::scale(Matrix4x4(1), Vector3(2, 1, 1));
  Bounds b = unit.Transformed(m);
  EXPECT_NEAR(b.center.x, 1, 1e-5);
  EXPECT_NEAR(b.center.z, 3, 1e-5);
  // A turn about y leaves the height alone, so the half height stays 0.5.
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5);
  // The 2 × 1 footprint turned 45°: (2 + 1) / √2 across, half of it each side.
  EXPECT_NEAR(b.extents.x, 1.5f / std::sqrt(2.f), 1e-4);
  EXPECT_NEAR(b.extents.z, 1.5f / std::sqrt(2.f), 1e-4);
  for (const Vector3& v : GetPrimitiveMesh(PrimitiveType::Cube)->vertices) {
    // The cube's vertices fill the unit bounds, so they reach the corners where a box that is too
    // small would show. The 1e-4 below absorbs rounding.
    Vector3 w = Vector3(m * Vector4(v, 1));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(w[axis], b.max()[axis] + 1e-4f);
      EXPECT_GE(w[axis], b.min()[axis] - 1e-4f);
    }
  }
}

class TextureTest : public EngineTest {};

TEST_F(TextureTest, PicturesLoadBottomRowFirstAndBadOnesAreReported) {
  // Two rows in the file: red on top, blue below.
  const uint8_t px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "two_rows.png";
  AllowedDataFolder allowed(file.parent_path());
  // The last argument is the length of a row in bytes: 2 pixels of 4 bytes each.
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, px, 8));
  TexturePtr t = Texture2D::Load(file);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "two_rows");
  // Byte 2 is the blue of the first pixel. Byte 8 is the red of the first pixel one row up, since
  // a row takes 8 bytes; in file order both would be 0.
  EXPECT_EQ(t->pixels()[2], 255) << "the bottom row (blue) comes first";
  EXPECT_EQ(t->pixels()[8], 255) << "then the top row (red)";

  EXPECT_EQ(Texture2D::Load(file.parent_path() / "missing.png"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.png"));
  std::ofstream(file.parent_path() / "text.png") << "not a picture";
  EXPECT_EQ(Texture2D::Load(file.parent_path() / "text.png"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "text.png: not a picture"));
  // 2 × 2 pixels of 4 bytes need 16 bytes, so 15 must be refused.
  EXPECT_EQ(Texture2D::Create("short", 2, 2, std::vector<uint8_t>(15)), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "short"));

  TexturePtr checker = Texture2D::Checker("c", Color::White(), Color::Black(), 2, 1);
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(checker->pixels()[0], 255);
  // Byte 4 is the red of the second pixel, where the black square begins.
  EXPECT_EQ(checker->pixels()[4], 0);
}

class ModelTest : public EngineTest {};

TEST_F(ModelTest, OwnMaterialsStayWithTheirRendererAndCloneWithIt) {
  auto shared = std::make_shared<Material>(Color{0, 1, 0, 1});
  auto* a =
      CreatePrimitive(PrimitiveType::Cube, "A", nullptr, shared)->GetComponent<MeshRenderer>();
  auto* b =
      CreatePrimitive(PrimitiveType::Cube, "B", nullptr, shared)->GetComponent<MeshRenderer>();
  // Asking for material() gives the renderer its own copy and points sharedMaterial at it, so the
  // red reaches neither b nor the shared object.
  a->material().color = Color{1, 0, 0, 1};
  EXPECT_EQ(b->sharedMaterial, shared);
  EXPECT_EQ(shared->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(a->sharedMaterial->color, (Color{1, 0, 0, 1}));

  auto* clone = Instantiate(a);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->mesh, a->mesh);
  EXPECT_NE(clone->sharedMaterial, a->sharedMaterial) << "an own material is copied, not shared";
  // Writing through the clone proves that its copy is separate from a's and not just another
  // pointer.
  clone->material().color = Color::Black();
  EXPECT_EQ(a->sharedMaterial->color, (Color{1, 0, 0, 1}));
  auto* plainClone = Instantiate(b);
  EXPECT_EQ(plainClone->sharedMaterial, shared) << "a shared material stays shared";
}

TEST_F(ModelTest, ACompositeModelIsOneObjectWithAPartPerShape) {
  CompositeModel table("Table");
  table.Add({"Top", PrimitiveType::Cube, {0, 0.75f, 0}, {0, 0, 0}, {1.2f, 0.1f, 0.6f}, nullptr});
  // The closing false switches off shadow casting for this part; the top leaves it out and takes
  // the default.
  table.Add({"Leg",
             PrimitiveType::Cylinder,
             {0.5f, 0.35f, 0.2f},
             {0, 0, 0},
             {0.1f, 0.35f, 0.1f},
             nullptr,
             false});
  // The top ends at 0.75 + 0.05 = 0.8. The cylinder is 2 high, so scale 0.35 makes it 0.7, and
  // centred at 0.35 it stands on 0. The leg reaches only x = 0.55, so the width is the top's 1.2.
  Bounds b = table.LocalBounds();
  EXPECT_NEAR(b.max().y, 0.8f, 1e-5);
  EXPECT_NEAR(b.min().y, 0.f, 1e-5);
  EXPECT_NEAR(b.size().x, 1.2f, 1e-5);

  GameObject* g = table.Build();
  // Moved after the build, so the centre at x = 3 below shows that renderer bounds follow the
  // transform.
  g->transform()->SetPosition({3, 0, 0});
  ASSERT_EQ(g->transform()->childCount(), 2);
  auto renderers = g->GetComponentsInChildren<MeshRenderer>();
  ASSERT_EQ(renderers.size(), 2u);
  // Renderers come in the order the parts were added, so index 1 is the leg.
  EXPECT_EQ(renderers[1]->mesh, GetPrimitiveMesh(PrimitiveType::Cylinder));
  EXPECT_FALSE(renderers[1]->castShadows);
  EXPECT_NEAR(renderers[0]->bounds().center.x, 3, 1e-5) << "parts move with the model";
  EXPECT_NEAR(renderers[0]->bounds().max().y, 0.8f, 1e-5);
}

}  // namespace
}  // namespace hc::test
