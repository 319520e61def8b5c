/*
 * Checks the shard cutter by geometry rather than by fixed output. Models are built from placed
 * primitives, cut into a requested number of shards, and the signed volumes of the pieces are
 * summed and compared with those of the uncut sources. Further tests pin down that a seed repeats
 * its cut exactly and that empty input yields no shards.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "game/Components/Object/ShardCutter.h"

namespace hc::test {
namespace {

// The volume a closed mesh wound about its outside encloses (negative when wound inside out).
float Volume(const Mesh& m, const Vector3& offset = Vector3(0)) {
  float v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vector3 a = m.vertices[m.indices[t]] + offset, b = m.vertices[m.indices[t + 1]] + offset,
                  c = m.vertices[m.indices[t + 2]] + offset;
    // Signed volume of the tetrahedron from the origin to the triangle. Over a closed mesh the
    // parts outside it cancel, so the offset does not change the sum; with a hole it would.
    v += glm::dot(a, glm::cross(b, c)) / 6.f;
  }
  return v;
}

// Part vertices are relative to their shard's centre, so adding the centre puts them back in model
// space.
float ShardsVolume(const std::vector<Shard>& shards) {
  float v = 0;
  for (const Shard& s : shards)
    for (const ShardPart& p : s.parts) v += Volume(*p.mesh, s.center);
  return v;
}

// Applied right to left: scale, then rotation, then translation, so the position is not itself
// scaled or turned.
Matrix4x4 Placed(const Vector3& position, const Vector3& scale, const Vector3& euler = {}) {
  return glm::translate(Matrix4x4(1), position) * glm::mat4_cast(Quat::Euler(euler)) *
         glm::scale(Matrix4x4(1), scale);
}

struct ModelCase {
  const char* name;
  std::vector<ShardSource> sources;
  int count;
};

// The shards fill the model exactly: every piece is closed and wound outwards, no volume is lost
// or counted twice, and each piece lies inside the model's box.
TEST(ShardCutterTest, ShardsFillTheModelWithoutGapsOrOverlaps) {
  auto porcelain = std::make_shared<Material>(Color{0.3f, 0.4f, 0.9f, 1}, "Porcelain");
  auto gold = std::make_shared<Material>(Color{0.9f, 0.7f, 0.2f, 1}, "Gold");
  const ModelCase cases[] = {
      {"cube", {{GetPrimitiveMesh(PrimitiveType::Cube), Matrix4x4(1), porcelain}}, 8},
      {"flat plate",
       {{GetPrimitiveMesh(PrimitiveType::Cylinder), Placed({0, 0.01f, 0}, {0.3f, 0.01f, 0.3f}),
         porcelain}},
       6},
      {"vase: body, neck and a tilted rim",
       {{GetPrimitiveMesh(PrimitiveType::Sphere), Placed({0, 0.15f, 0}, Vector3(0.25f)), porcelain},
        {GetPrimitiveMesh(PrimitiveType::Cylinder), Placed({0, 0.35f, 0}, {0.08f, 0.1f, 0.08f}),
         porcelain},
        {GetPrimitiveMesh(PrimitiveType::Cube),
         Placed({0, 0.46f, 0}, {0.2f, 0.02f, 0.2f}, {0, 30, 10}), gold}},
       12},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    float modelVolume = 0;
    Bounds box;
    for (size_t i = 0; i < c.sources.size(); ++i) {
      // A copy, so that moving the vertices leaves the shared primitive mesh as it was.
      Mesh placed = *c.sources[i].mesh;
      for (Vector3& v : placed.vertices) v = Vector3(c.sources[i].toSpace * Vector4(v, 1));
      placed.RecalculateBounds();
      // Sources are summed one by one, so space where two overlap counts twice here and must do so
      // in the shards too.
      modelVolume += Volume(placed);
      if (i == 0)
        box = placed.bounds();
      else
        box.Encapsulate(placed.bounds());
    }
    const std::vector<Shard> shards = ShardCutter::Cut(c.sources, c.count, 7);
    ASSERT_EQ(static_cast<int>(shards.size()), c.count);
    EXPECT_NEAR(ShardsVolume(shards), modelVolume, modelVolume * 1e-3f);
    for (const Shard& s : shards) {
      ASSERT_FALSE(s.parts.empty());
      for (const ShardPart& p : s.parts) {
        EXPECT_TRUE(p.mesh->Validate());
        // Checked per piece, because the total could hide a small inside-out one.
        EXPECT_GT(Volume(*p.mesh), 0.f);
        EXPECT_TRUE(p.material == porcelain || p.material == gold);
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_GE(p.mesh->bounds().min()[axis] + s.center[axis], box.min()[axis] - 1e-4f);
          EXPECT_LE(p.mesh->bounds().max()[axis] + s.center[axis], box.max()[axis] + 1e-4f);
        }
      }
    }
  }
}

TEST(ShardCutterTest, TheSameSeedCutsTheSameShards) {
  const std::vector<ShardSource> cube{{GetPrimitiveMesh(PrimitiveType::Cube), Matrix4x4(1), {}}};
  const auto a = ShardCutter::Cut(cube, 9, 42), b = ShardCutter::Cut(cube, 9, 42),
             other = ShardCutter::Cut(cube, 9, 43);
  // Must stop here on a mismatch, as the loop indexes b by a's size.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].center, b[i].center);
    EXPECT_EQ(a[i].parts[0].mesh->vertices, b[i].parts[0].mesh->vertices);
  }
  EXPECT_NE(a[0].center, other[0].center);
}

TEST(ShardCutterTest, NothingToCutGivesNoShards) {
  EXPECT_TRUE(ShardCutter::Cut({}, 8, 1).empty());
  EXPECT_TRUE(ShardCutter::Cut({{nullptr, Matrix4x4(1), {}}}, 8, 1).empty());
}

}  // namespace
}  // namespace hc::test
