/*
 * Builds triangle meshes for the basic shapes and keeps their boxes and ids right. The MeshBuilder
 * functions fill a mutable mesh, the round ones through AddRevolution and AddDisc, and pass it
 * through Finish before it becomes a pointer to const. GetPrimitiveMesh caches one mesh per shape,
 * and PrimitiveDetail recognises those cached meshes by address to swap in coarser ones. Winding
 * and normals must agree in each builder, since Validate checks only counts and index ranges.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

namespace hc {
namespace {

// The first id is 1, so 0 is never handed out by the counter's start. The atomic increment gives
// meshes made on different threads different ids.
uint64_t NextMeshId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Appends a ring-and-segment surface of revolution about Y. `profile` runs from bottom to top:
// each point is (radius, height) with the outward normal of the profile at that point.
struct ProfilePoint {
  float radius;
  float y;
  Vector2 normal;  // (outward, up)
  float v;         // texture coordinate along the profile
};

// Needs at least one segment, since it divides by that number; the callers clamp to 3. The profile
// must run upwards or the triangles face inwards. Each profile point adds segments + 1 vertices,
// so a sphere with 24 segments and 16 rings has 17 × 25 = 425 vertices and 768 triangles.
void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  // Indices are offset by the vertices already present, so several pieces can be appended to one
  // mesh.
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const int columns = segments + 1;  // the seam repeats so texture coordinates wrap cleanly
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s < columns; ++s) {
      float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      // Angle 0 points along +Z and grows towards +X, the way the world turns for a positive yaw.
      Vector3 around{std::sin(a), 0.f, std::cos(a)};
      m.vertices.push_back({around.x * p.radius, p.y, around.z * p.radius});
      m.normals.push_back(
          Vec3::Normalized({around.x * p.normal.x, p.normal.y, around.z * p.normal.x}));
      m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments), p.v});
    }
  }
  // One band of quads joins each pair of neighbouring rings. Where a ring shrinks to a pole, one
  // triangle of each quad collapses to practically no area, which leaves the drawn shape intact.
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = base + static_cast<uint32_t>(r * columns + s);
      uint32_t b = a + 1;
      uint32_t c = a + static_cast<uint32_t>(columns);
      uint32_t d = c + 1;
      // Along the segments × up the rings points outwards.
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(Mesh& m, float radius, float y, float facing, int segments) {
  // The disc has its own vertices even where its rim meets a wall, because the normals there
  // differ and sharing them would shade the edge as if it were round.
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({0.f, y, 0.f});
  m.normals.push_back({0.f, facing, 0.f});
  m.uv.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    float x = std::sin(a), z = std::cos(a);
    m.vertices.push_back({x * radius, y, z * radius});
    m.normals.push_back({0.f, facing, 0.f});
    m.uv.push_back({0.5f + 0.5f * x, 0.5f + 0.5f * z});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
    // Angles grow from +Z to +X, and Z × X is +Y, so centre, a, b faces up. The downward disc
    // swaps the last two.
    if (facing > 0)
      m.indices.insert(m.indices.end(), {centre, a, b});
    else
      m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

// The last step of each builder: the box has to be computed while the mesh is still mutable.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  m->RecalculateBounds();
  return m;
}

}  // namespace

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  // The new half-size on each axis is the sum of the absolute contributions of the old axes.
  Vector3 c = Vector3(m * Vector4(center, 1.f));
  Vector3 e{0};
  // glm indexes the column first, so m[col][row] is the share of old axis col in new axis row. A
  // cube with half-size 0.5 turned 45° about Y gets 0.5 × 0.707 + 0.5 × 0.707 = 0.707 along X. The
  // result encloses the turned box, so it can be looser than a box around the turned vertices.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * extents[col];
  return {c, e};
}

void Bounds::Encapsulate(const Bounds& other) {
  // Both corners are taken before center is written, because min() and max() are computed from
  // center and extents. A zero-size box still counts as a point.
  Vector3 lo = glm::min(min(), other.min());
  Vector3 hi = glm::max(max(), other.max());
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy takes a new id because it can be edited separately; under the old id a GPU cache could
// not tell the two apart.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      indices(other.indices),
      id_(NextMeshId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  name = other.name;
  vertices = other.vertices;
  normals = other.normals;
  uv = other.uv;
  indices = other.indices;
  bounds_ = other.bounds_;
  // The contents have been replaced, so the old id must no longer stand for this mesh.
  id_ = NextMeshId();
  return *this;
}

void Mesh::RecalculateBounds() {
  // Without vertices the starting limits below would never be replaced and would give a
  // meaningless box.
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // lowest() is the most negative float, whereas min() is the smallest positive normal one and
  // would give a wrong maximum for all-negative coordinates.
  Vector3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Stops at the first problem and writes error only on failure. Empty normals or texture
// coordinates are accepted, and so is a mesh with nothing in it.
bool Mesh::Validate(std::string* error) const {
  auto fail = [&](std::string why) {
    if (error) *error = "mesh '" + name + "': " + why;
    return false;
  };
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of three");
  if (!normals.empty() && normals.size() != vertices.size())
    return fail("normals do not match the vertices");
  if (!uv.empty() && uv.size() != vertices.size())
    return fail("texture coordinates do not match the vertices");
  for (uint32_t i : indices)
    if (i >= vertices.size())
      return fail("index " + std::to_string(i) + " points past the vertices");
  return true;
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
  }
  // Reached only by a value outside the enumeration.
  return "Cube";
}

MeshPtr GetPrimitiveMesh(PrimitiveType type) {
  // Built once, on the first call, and kept as static storage, so raw pointers to these meshes
  // stay usable while the program runs. A new shape needs a larger array and its own slot here.
  static const std::array<MeshPtr, 6> meshes = [] {
    std::array<MeshPtr, 6> out;
    out[static_cast<int>(PrimitiveType::Cube)] = MeshBuilder::Box(Vec3::one);
    out[static_cast<int>(PrimitiveType::Sphere)] = MeshBuilder::Sphere(0.5f);
    out[static_cast<int>(PrimitiveType::Capsule)] = MeshBuilder::Capsule(0.5f, 2.f);
    out[static_cast<int>(PrimitiveType::Cylinder)] = MeshBuilder::Cylinder(0.5f, 2.f);
    out[static_cast<int>(PrimitiveType::Plane)] = MeshBuilder::Plane(10.f, 10.f);
    out[static_cast<int>(PrimitiveType::Quad)] = MeshBuilder::Quad(1.f, 1.f);
    return out;
  }();
  // The index is not checked: type must be one of the enumerators.
  return meshes[static_cast<size_t>(type)];
}

// Returns a borrowed pointer: either the caller's mesh or one owned by the static table. Matching
// is by address, so a sphere from MeshBuilder with the same size is returned as it is, and so is
// null.
const Mesh* PrimitiveDetail(const Mesh* mesh, int level) {
  struct Levels {
    const Mesh* full;
    std::array<MeshPtr, kCoarsestDetail> coarser;
  };
  static const std::array<Levels, 3> table = [] {
    using namespace MeshBuilder;
    // For the sphere the triangle count goes from 768 to 12 × 8 × 2 = 192 and then 8 × 6 × 2 = 96.
    // Radius and height must equal those in GetPrimitiveMesh, or the shape would change size when
    // the level does.
    return std::array<Levels, 3>{
        Levels{GetPrimitiveMesh(PrimitiveType::Sphere).get(),
               {Sphere(0.5f, 12, 8), Sphere(0.5f, 8, 6)}},
        Levels{GetPrimitiveMesh(PrimitiveType::Capsule).get(),
               {Capsule(0.5f, 2.f, 12, 4), Capsule(0.5f, 2.f, 8, 2)}},
        Levels{GetPrimitiveMesh(PrimitiveType::Cylinder).get(),
               {Cylinder(0.5f, 2.f, 12), Cylinder(0.5f, 2.f, 8)}},
    };
  }();
  if (level <= 0) return mesh;
  for (const Levels& l : table)
    if (l.full == mesh)
      return l.coarser[static_cast<size_t>(std::min(level, kCoarsestDetail) - 1)].get();
  return mesh;
}

namespace MeshBuilder {

MeshPtr Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  Vector3 h = size * 0.5f;
  // Each face: its outward normal and two in-plane axes (u to the right, v up seen from outside).
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  // Each face gets four vertices of its own, 24 in total, so its normal stays flat up to the
  // edges.
  for (const Face& f : faces) {
    auto base = static_cast<uint32_t>(m->vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // The corner lies on the cube from -1 to 1 and is then scaled by the half-size. On the +X
      // face, corner (-1, -1) gives (1, -1, 1), which for a 1 m cube becomes (0.5, -0.5, 0.5).
      Vector3 p = f.n + f.u * c[0] + f.v * c[1];
      m->vertices.push_back(p * h);
      m->normals.push_back(f.n);
      m->uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    // Corners 0 → 1 → 2 turn from u towards v: outwards when u × v is.
    Vector3 uxv = glm::cross(f.u, f.v);
    if (glm::dot(uxv, f.n) > 0)
      m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return Finish(m);
}

MeshPtr Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  // Fewer than three segments enclose no volume, and two rings are the least that put a circle
  // between the poles.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    float phi = -Mathf::PI * 0.5f + Mathf::PI * t;  // from the south pole up
    profile.push_back(
        {radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
  }
  AddRevolution(*m, profile, segments);
  return Finish(m);
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Capsule";
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // For radius 0.5 and height 2 this is 0.5. A height below twice the radius gives 0, leaving a
  // full sphere that is taller than asked.
  float half = std::max(height * 0.5f - radius, 0.f);  // half the straight part
  std::vector<ProfilePoint> profile;
  // The profile's length, two quarter arcs and the straight wall, so texture coordinates advance
  // evenly with distance. With radius 0.5 and height 2 it is about 2.57, and the lower cap ends at
  // 0.785 / 2.57 ≈ 0.31.
  float total = 2.f * half + Mathf::PI * radius;
  auto push = [&](float phi, float centreY, float along) {
    profile.push_back({radius * std::cos(phi),
                       centreY + radius * std::sin(phi),
                       {std::cos(phi), std::sin(phi)},
                       total > 0 ? along / total : 0.f});
  };
  for (int r = 0; r <= capRings; ++r) {
    float phi =
        -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(r) / static_cast<float>(capRings);
    push(phi, -half, (phi + Mathf::PI * 0.5f) * radius);
  }
  // This loop starts at the equator again, half above the centre. The band between the two equator
  // rings is the straight wall.
  for (int r = 0; r <= capRings; ++r) {
    float phi = Mathf::PI * 0.5f * static_cast<float>(r) / static_cast<float>(capRings);
    push(phi, half, Mathf::PI * 0.5f * radius + 2.f * half + phi * radius);
  }
  AddRevolution(*m, profile, segments);
  return Finish(m);
}

MeshPtr Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  // Both profile normals point straight out, so the wall is shaded round but not tilted towards
  // the caps.
  AddRevolution(*m, {{radius, -h, {1, 0}, 0.f}, {radius, h, {1, 0}, 1.f}}, segments);
  AddDisc(*m, radius, h, 1.f, segments);
  AddDisc(*m, radius, -h, -1.f, segments);
  return Finish(m);
}

MeshPtr Plane(float width, float depth, int cells) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  cells = std::max(cells, 1);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(cells);
      float v = static_cast<float>(z) / static_cast<float>(cells);
      m->vertices.push_back({(u - 0.5f) * width, 0.f, (v - 0.5f) * depth});
      m->normals.push_back(Vec3::up);
      m->uv.push_back({u, v});
    }
  }
  const auto row = static_cast<uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
      uint32_t b = a + 1, c = a + row, d = c + 1;
      // Z × X is +Y, so going from a to the diagonal d and then to b faces up. The default 10
      // cells give 121 vertices and 200 triangles.
      m->indices.insert(m->indices.end(), {a, d, b, a, c, d});
    }
  }
  return Finish(m);
}

MeshPtr Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  float w = width * 0.5f, h = height * 0.5f;
  m->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
  m->normals.assign(4, Vec3::back);
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Going from corner 0 to 2 to 1 points the triangle along -Z, in agreement with the normals.
  m->indices = {0, 2, 1, 0, 3, 2};
  return Finish(m);
}

}  // namespace MeshBuilder
}  // namespace hc
