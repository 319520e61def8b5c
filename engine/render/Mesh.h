#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

// An axis-aligned box: its centre and half its size.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.f; }
  // The box around this one after `m` has moved, turned and scaled it.
  Bounds Transformed(const Matrix4x4& m) const;
  void Encapsulate(const Bounds& other);
};

// Triangles to draw: positions, normals and texture coordinates per vertex, three indices per
// triangle wound by the right-hand rule about the outward side ((b - a) × (c - a) points out of
// the surface), as the physics' TriangleMesh. A mesh never changes once it is shared
// (MeshPtr is a pointer to const); a changed shape is a new mesh. The id tells GPU caches apart:
// two meshes never share one, even when the first is gone.
class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> indices;

  uint64_t id() const { return id_; }
  const Bounds& bounds() const { return bounds_; }
  // After editing the vertices of a mesh that is not shared yet.
  void RecalculateBounds();
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // False (with the reason) when an index points past the vertices, the index count is not a
  // multiple of three, or normals and texture coordinates do not match the vertices.
  bool Validate(std::string* error = nullptr) const;

 private:
  uint64_t id_;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// The built-in shapes, sized like the colliders of the same name: a cube of 1 m, a sphere of
// 0.5 m radius, a capsule and a cylinder 2 m high with a radius of 0.5 m standing on Y, a 10 × 10 m
// plane and a 1 × 1 m quad. The plane faces +Y, the quad faces -Z (towards a camera looking
// along +Z). Each call returns the same shared mesh.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

MeshPtr GetPrimitiveMesh(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);

// Coarser stand-ins for the round built-in shapes (sphere, capsule, cylinder), drawn where one
// covers few pixels: far away, small, or in the sun's shadow map. Level 1 has about a quarter of
// the full shape's triangles, level 2 about a tenth. Any other mesh, and level 0, is itself.
inline constexpr int kCoarsestDetail = 2;
const Mesh* PrimitiveDetail(const Mesh* mesh, int level);

// The same shapes in other proportions, made anew on each call.
namespace MeshBuilder {
MeshPtr Box(const Vector3& size);
MeshPtr Sphere(float radius, int segments = 24, int rings = 16);
MeshPtr Capsule(float radius, float height, int segments = 24, int capRings = 8);
MeshPtr Cylinder(float radius, float height, int segments = 24);
MeshPtr Plane(float width, float depth, int cells = 10);
MeshPtr Quad(float width, float height);
}  // namespace MeshBuilder

}  // namespace hc
