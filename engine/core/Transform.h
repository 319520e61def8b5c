#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hc {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent. The world pose is cached
// and recomputed on demand after a change of this transform or of any ancestor.
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  // Hierarchy. Children belong to the game object; these read and reorder them.
  Transform* parent() const;
  Transform* root() const;
  // Without worldPositionStays the local pose is kept (the object jumps with its new parent).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Direct child by name; a path "a/b" walks down one name per level.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* other) const;  // true for itself too

  // Local pose.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const;
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees);

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;         // rotation only
  Vector3 InverseTransformDirection(const Vector3& d) const;  // rotation only
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Set whenever the world pose changes (by this transform or an ancestor); whoever mirrors the
  // pose elsewhere (physics bodies, the renderer) clears it after reading.
  bool hasChanged = true;
  // Bumped on every change of the world pose; a cheaper test than comparing poses.
  uint64_t poseVersion() const { return poseVersion_; }

 private:
  friend class GameObject;
  void MarkDirty();
  void UpdateWorld() const;

  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};

  mutable bool worldDirty_ = true;
  mutable Matrix4x4 world_{1};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  uint64_t poseVersion_ = 0;
};

}  // namespace hc
