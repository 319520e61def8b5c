/*
 * Turns collider settings into Bullet shapes for the physics world, and into world-space triangles
 * appended to a caller's arrays. Enabling a collider hands it to PhysicsWorld and disabling takes
 * it out; in between, a setter that changes a setting goes through Rebuild, which does both in
 * turn. MakeShape bakes the object's scale into the shape, because ShapePose supplies only a
 * position and a rotation. AppendTriangles needs no runtime: it works from the stored settings and
 * lets the transform apply the scale. TriangleMesh::Validate guards both paths of the mesh
 * collider against bad indices.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMesh.h"

namespace hc {

using detail::ToBt;

namespace {

// Bullet rounds box corners by this margin, inside the box's outer size; thin boxes (a 5 cm
// wall) need a thinner one.
constexpr float kBoxMargin = 0.04f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// NaN fails the comparison and infinity fails isfinite, so both end up as 0 just like a negative
// value. The owner may be missing here, hence the "?" in the message.
float NonNegative(float value, const char* what, const Collider& c) {
  if (value >= 0.f && std::isfinite(value)) return value;
  Log::Error(what, " of the collider on '", c.gameObject() ? c.gameObject()->name : "?",
             "' must be a finite number >= 0, got ", value, "; using 0");
  return 0.f;
}

// A UV sphere of `rings` bands and `segments` slices, stretched to a capsule when `half` > 0
// (the caps are pulled apart along the axis by ±half).
void AppendRoundShape(const Transform* t, const Vector3& center, float radius, float half, int axis,
                      std::vector<Vector3>& vertices, std::vector<int>& indices) {
  constexpr int kRings = 6, kSegments = 8;
  // The arrays may already hold other shapes, so the new indices must count from the vertices
  // present on entry.
  const int base = static_cast<int>(vertices.size());
  auto axisVector = [&](float a, float b, float c) {
    // (a, b, c) in a frame whose second component runs along `axis`.
    Vector3 v;
    // The components are rotated cyclically, never swapped, so the triangles keep the same winding
    // for every axis. With axis 0, (a, b, c) lands as x = b, y = c, z = a.
    v[axis] = b;
    v[(axis + 1) % 3] = c;
    v[(axis + 2) % 3] = a;
    return v;
  };
  // Seven rows of eight vertices, 56 in all. The first and last rows shrink to the poles, so half
  // of the triangles touching them have practically no area.
  for (int r = 0; r <= kRings; ++r) {
    float phi = Mathf::PI * static_cast<float>(r) / kRings;  // 0 at the top
    float y = std::cos(phi) * radius + (r <= kRings / 2 ? half : -half);
    float ring = std::sin(phi) * radius;
    for (int s = 0; s < kSegments; ++s) {
      float theta = 2.f * Mathf::PI * static_cast<float>(s) / kSegments;
      vertices.push_back(t->TransformPoint(
          center + axisVector(std::cos(theta) * ring, y, std::sin(theta) * ring)));
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // The modulo closes the ring: in the top band, segment 7 joins vertex 7 to vertex 0, with 15
      // and 8 below them. The order is counter-clockwise seen from outside, as in the box.
      int a = base + r * kSegments + s, b = base + r * kSegments + (s + 1) % kSegments;
      int c = a + kSegments, d = b + kSegments;
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
}

}  // namespace

// ---- Collider ----

Collider::Collider(const Collider& other)
    : Behaviour(other),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() {
  // The engine may already be gone at shutdown, and then the world must not be asked for.
  // OnDisable checks the same.
  if (runtime_ && Engine::Exists()) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
  if (Engine::Exists()) PhysicsWorld::Get().RemoveCollider(this);
}

// Without a runtime there is nothing to replace, and the setter's stored value is enough.
// Otherwise each call costs a removal and an addition, so setting several properties in a row
// repeats that work.
void Collider::Rebuild() {
  if (!runtime_) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  world.RemoveCollider(this);
  world.AddCollider(this);
}

void Collider::SetIsTrigger(bool value) {
  // An unchanged value returns early and spares the rebuild; the friction, bounciness and
  // dimension setters rebuild even then.
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  Rebuild();
}

void Collider::SetCenter(const Vector3& value) {
  if (center_ == value) return;
  center_ = value;
  Rebuild();
}

void Collider::SetFriction(float value) {
  friction_ = NonNegative(value, "friction", *this);
  Rebuild();
}

void Collider::SetBounciness(float value) {
  // Bad input becomes 0 with an error, while a value above 1 is cut silently: 1.5 is stored as 1.
  bounciness_ = Mathf::Clamp01(NonNegative(value, "bounciness", *this));
  Rebuild();
}

Rigidbody* Collider::attachedRigidbody() const {
  // With a runtime its own record is final, even when both pointers are null; the search through
  // FindBody is only for a collider without one.
  if (const detail::ColliderRuntime* r = runtime_.get()) return r->body ? r->body : r->follows;
  return PhysicsWorld::FindBody(this);
}

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  // The centre goes through the whole transform, scale included, so an offset of 1 on an object
  // scaled by 2 lies 2 away.
  position = t->TransformPoint(center_);
  rotation = t->rotation();
}

// ---- BoxCollider ----

void BoxCollider::SetSize(const Vector3& value) {
  // A single negative extent would mirror the corners in AppendTriangles and turn the faces
  // inward.
  size_ = Abs(value);
  Rebuild();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale,
                                                         detail::ColliderRuntime&) const {
  Vector3 half = Abs(size_ * scale) * 0.5f;
  // Keeps a flat or zero-sized box from becoming a shape without volume.
  half = glm::max(half, Vector3(1e-4f));
  float thinnest = std::min({half.x, half.y, half.z});
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // A 5 cm wall has a half extent of 0.025, so its margin is 0.0125; a 1 m cube keeps the full
  // 0.04.
  box->setMargin(std::min(kBoxMargin, thinnest * 0.5f));
  return box;
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  const Transform* t = transform();
  const int base = static_cast<int>(vertices.size());
  Vector3 h = size_ * 0.5f;
  // The bits of i choose the sides: 1 for +x, 2 for +y, 4 for +z. Corner 5 is (+x, -y, +z), and
  // kFaces relies on this numbering.
  for (int i = 0; i < 8; ++i)
    vertices.push_back(t->TransformPoint(
        center() + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z)));
  // Two triangles per face, counter-clockwise seen from outside.
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},   // -z, +z
                                    {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},   // -y, +y
                                    {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};  // -x, +x
  for (const auto& f : kFaces)
    indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
}

// ---- SphereCollider ----

void SphereCollider::SetRadius(float value) {
  radius_ = NonNegative(value, "radius", *this);
  Rebuild();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale,
                                                            detail::ColliderRuntime&) const {
  // A Bullet sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
  // (1, 2, 1) gives 1.
  Vector3 s = Abs(scale);
  return std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f));
}

void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices,
                                     std::vector<int>& indices) const {
  AppendRoundShape(transform(), center(), radius_, 0.f, 1, vertices, indices);
}

// ---- CapsuleCollider ----

void CapsuleCollider::SetRadius(float value) {
  radius_ = NonNegative(value, "radius", *this);
  Rebuild();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = NonNegative(value, "height", *this);
  Rebuild();
}

void CapsuleCollider::SetDirection(int axis) {
  // A bad axis keeps the old one instead of falling back to 0, since direction_ is used as an
  // index into the scale.
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider on '", gameObject() ? gameObject()->name : "?",
               "': direction must be 0 (X), 1 (Y) or 2 (Z), got ", axis, "; keeping ", direction_);
    return;
  }
  direction_ = axis;
  Rebuild();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale,
                                                             detail::ColliderRuntime&) const {
  Vector3 s = Abs(scale);
  float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  float r = std::max(radius_ * across, 1e-4f);
  // Bullet wants the length between the cap centres, while height_ includes the caps. Upright with
  // radius 0.5, height 2 and scale (1, 3, 2), r is 1 and the cylinder 2 * 3 - 2 = 4. A height
  // below the two caps leaves a sphere.
  float cylinder = std::max(height_ * s[direction_] - 2.f * r, 0.f);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices,
                                      std::vector<int>& indices) const {
  // Left unscaled, because AppendRoundShape sends the points through the transform: height 2 and
  // radius 0.5 give 0.5.
  float half = std::max(height_ * 0.5f - radius_, 0.f);
  AppendRoundShape(transform(), center(), radius_, half, direction_, vertices, indices);
}

// ---- MeshCollider ----

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale,
                                                          detail::ColliderRuntime& runtime) const {
  std::string error;
  // The order matters: an empty mesh stops before Validate, so error stays empty and the warning
  // says there are no triangles. The caller still gets a valid shape, one without contacts.
  if (!mesh_ || mesh_->triangleCount() == 0 || !mesh_->Validate(&error)) {
    Log::Warning("MeshCollider on '", gameObject()->name, "': ",
                 mesh_ ? (error.empty() ? std::string("the mesh has no triangles") : error)
                       : std::string("no mesh is set"),
                 "; it collides with nothing");
    return std::make_unique<btEmptyShape>();
  }
  // Bullet reads the triangles in place: the runtime keeps a scaled copy as long as the shape.
  runtime.meshVertices.clear();
  runtime.meshVertices.reserve(mesh_->vertices.size());
  for (const Vector3& v : mesh_->vertices) runtime.meshVertices.push_back(ToBt(v * scale));
  runtime.meshIndices = mesh_->indices;
  // Holds pointers into the two vectors, so they must be filled before this and not resized while
  // the shape lives. The strides are three ints per triangle and one whole btVector3, padding
  // included, per vertex.
  runtime.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      mesh_->triangleCount(), runtime.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(runtime.meshVertices.size()),
      reinterpret_cast<btScalar*>(runtime.meshVertices.data()),
      static_cast<int>(sizeof(btVector3)));
  // The constructor builds its bounding tree from the vertices at once, so a later change to them
  // would not be reflected in it.
  return std::make_unique<btBvhTriangleMeshShape>(runtime.meshArray.get(), true);
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& vertices,
                                   std::vector<int>& indices) const {
  // Skips an unusable mesh without a message, leaving the caller's arrays untouched.
  if (!mesh_ || !mesh_->Validate()) return;
  const Transform* t = transform();
  const int base = static_cast<int>(vertices.size());
  for (const Vector3& v : mesh_->vertices) vertices.push_back(t->TransformPoint(center() + v));
  for (int i : mesh_->indices) indices.push_back(base + i);
}

// ---- TriangleMesh ----

bool TriangleMesh::Validate(std::string* error) const {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // An empty mesh passes, which is why MakeShape tests the triangle count itself. Seven indices
  // fail here; in the loop below, index 8 fails with 8 vertices, and the first bad one is
  // reported.
  if (indices.size() % 3 != 0)
    return fail("the mesh has " + std::to_string(indices.size()) +
                " indices, not a multiple of three");
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || indices[i] >= static_cast<int>(vertices.size()))
      return fail("index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                  ") points past the " + std::to_string(vertices.size()) + " vertices");
  return true;
}

void Collider::Describe(Fields<Collider>& f) {
  // Properties are registered with their setters, not as plain members, because a bare write would
  // skip the value checks and the rebuild.
  f.Prop("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
      .Prop("center", &Collider::center, &Collider::SetCenter)
      .Prop("friction", &Collider::friction, &Collider::SetFriction)
      .Min(0)
      .Prop("bounciness", &Collider::bounciness, &Collider::SetBounciness)
      .Range(0, 1);
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  f.Inherit(&Collider::Describe).Prop("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  f.Inherit(&Collider::Describe)
      .Prop("radius", &SphereCollider::radius, &SphereCollider::SetRadius)
      .Min(0);
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  // The range given for direction matches the axes SetDirection accepts.
  f.Inherit(&Collider::Describe)
      .Prop("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Min(0)
      .Prop("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Min(0)
      .Prop("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection)
      .Range(0, 2);
}

// The triangles come from code (a floor plan, a composite model); files set the common fields.
void MeshCollider::Describe(Fields<MeshCollider>& f) { f.Inherit(&Collider::Describe); }

}  // namespace hc
