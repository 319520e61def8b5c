#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

class btCollisionShape;

namespace hc {

class Rigidbody;
class PhysicsWorld;
struct TriangleMesh;

namespace detail {
struct ColliderRuntime;
struct BodyRuntime;
struct PhysicsAccess;

// The Bullet side of a physics component. It exists while the component takes part in the world
// and is never copied with it: a clone made by Instantiate enters the world on its own.
template <typename T>
class RuntimeSlot {
 public:
  RuntimeSlot() = default;
  RuntimeSlot(const RuntimeSlot&) {}
  RuntimeSlot& operator=(const RuntimeSlot&) { return *this; }
  T* get() const { return p_.get(); }
  T* operator->() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }
  void reset(T* p, void (*destroy)(T*)) { p_ = std::unique_ptr<T, void (*)(T*)>(p, destroy); }
  void reset() { p_.reset(); }

 private:
  std::unique_ptr<T, void (*)(T*)> p_{nullptr, nullptr};
};
}  // namespace detail

// A shape in the physics world. Without a Rigidbody on its object or an ancestor it is static;
// with one it moves with that body (triggers and character controllers excepted: they keep their
// own Bullet object, which follows the transform). A disabled collider, or one on an inactive
// object, is out of the world: nothing hits it and it hits nothing.
class Collider : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<Collider>& f);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  // Offset of the shape in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  // Surface response: friction is averaged between two colliders, bounciness takes the larger.
  float friction() const { return friction_; }
  void SetFriction(float value);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);

  // The body this collider moves with (for a trigger: the body it follows), or null.
  Rigidbody* attachedRigidbody() const;

  // The shape as triangles in world space, as it stands now (the navigation mesh is baked from
  // these). Indices are appended relative to the vertices already in `vertices`.
  virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

  // Where the shape sits in the world: the object's pose moved by the centre offset.
  virtual void ShapePose(Vector3& position, Quaternion& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  Collider(const Collider& other);

  // A live collider leaves the world and comes back with its new settings.
  void Rebuild();
  // The Bullet shape for the object's world scale.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale,
                                                      detail::ColliderRuntime& runtime) const = 0;

 private:
  friend class PhysicsWorld;
  friend class CharacterController;
  friend struct detail::PhysicsAccess;

  bool isTrigger_ = false;
  Vector3 center_{0};
  float friction_ = 0.6f;
  float bounciness_ = 0.f;
  detail::RuntimeSlot<detail::ColliderRuntime> runtime_;
};

class BoxCollider final : public Collider {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<BoxCollider>& f);
  BoxCollider() = default;
  explicit BoxCollider(const Vector3& size) : size_(size) {}
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& value);
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale,
                                              detail::ColliderRuntime& runtime) const override;

 private:
  Vector3 size_{1};
};

class SphereCollider final : public Collider {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<SphereCollider>& f);
  SphereCollider() = default;
  explicit SphereCollider(float radius) : radius_(radius) {}
  float radius() const { return radius_; }
  void SetRadius(float value);
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale,
                                              detail::ColliderRuntime& runtime) const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); `height` is end to end, caps included.
class CapsuleCollider final : public Collider {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<CapsuleCollider>& f);
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height) : radius_(radius), height_(height) {}
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float value);
  void SetHeight(float value);
  void SetDirection(int axis);
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale,
                                              detail::ColliderRuntime& runtime) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// A triangle mesh. Static or on a kinematic body; a moving dynamic body collides with the mesh's
// bounding box instead (Bullet cannot collide two moving concave shapes), with a warning.
class MeshCollider final : public Collider {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MeshCollider>& f);
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh) : mesh_(std::move(mesh)) {}
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale,
                                              detail::ColliderRuntime& runtime) const override;

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace hc
