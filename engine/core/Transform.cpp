/*
 * Stores each object's pose as local position, rotation and scale, and works out the world pose
 * from the parent chain when it is read. The pose setters all end in a local setter, which marks
 * this node and its subtree dirty; the next read cleans them through UpdateWorld, ancestors first.
 * Parent links and child lists live in the GameObject, so the hierarchy methods edit its fields
 * and its Scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace hc {

// Copies the local pose alone. The cached world pose may not hold under another parent, so a copy
// starts dirty and flagged as changed.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent_;
  return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

// World values are read while the old parent still applies and written back once the new one is in
// place. Asking for the current parent returns early, leaving sibling order and pose as they were.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* g = gameObject();
  if (newParent == parent()) return;
  // A tree being destroyed has had its OnDisable and is having its OnDestroy: what left it would
  // live on half dead, and what joined it would go without its hooks.
  HC_CHECK(!g->isDestroying(), "'", g->name,
           "' is being destroyed and cannot be moved; it goes too");
  HC_CHECK(!newParent || !newParent->gameObject()->isDestroying(), "'", g->name, "' cannot join '",
           newParent->gameObject()->name, "', which is being destroyed");
  // Joining a descendant would close a loop, and the walks up the parent chain would never end.
  HC_CHECK(!newParent || !newParent->IsChildOf(this), "'", g->name,
           "' cannot become a child of its own descendant '", newParent->gameObject()->name, "'");
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  // Until one of the push_back calls below, this local pointer owns the object; dropping it would
  // delete the object.
  std::unique_ptr<GameObject> self = g->DetachFromOwner();
  if (newParent) {
    GameObject* p = newParent->gameObject();
    g->parent_ = p;
    g->SetSceneRecursive(p->scene_);
    p->children_.push_back(std::move(self));
    p->TouchHierarchy();
  } else {
    g->scene_->roots_.push_back(std::move(self));
  }
  MarkDirty();
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. A parent axis of about zero
    // cannot be divided out, so the world value is then kept as the local one.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    SetLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  g->RefreshActive();
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
  auto& kids = gameObject()->children_;
  HC_CHECK_V(index >= 0 && index < static_cast<int>(kids.size()), nullptr, "'", gameObject()->name,
             "' has no child ", index, " (it has ", kids.size(), ")");
  return kids[index]->transform();
}

// Takes the first child with a matching name at each level and does not backtrack: if two children
// are called a and only the second has a child b, "a/b" gives null. An empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : t->gameObject()->children_)
      if (c->name == part) {
        next = c->transform();
        break;
      }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  auto& list = gameObject()->OwnerList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = gameObject()->OwnerList();
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  // The target index counts after the removal: moving A to 2 in A B C D leaves B C D, then gives B
  // C A D. Moving the pointer out first keeps erase from deleting the object.
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Transform::MarkDirty() {
  // If this node is dirty and flagged, its whole subtree already is (parents clean before
  // children).
  if (worldDirty_ && hasChanged) return;
  worldDirty_ = true;
  hasChanged = true;
  ++poseVersion_;
  if (!gameObject()) return;
  for (auto& c : gameObject()->children_) c->transform()->MarkDirty();
}

// Scale applies first, then rotation, translation and the parent's matrix. Reading the parent
// through its getters cleans it first, so a clean node has only clean ancestors, which the early
// exit in MarkDirty relies on.
void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  Matrix4x4 local = glm::translate(Matrix4x4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4x4(1), localScale_);
  if (Transform* p = gameObject() ? parent() : nullptr) {
    world_ = p->localToWorldMatrix() * local;
    // Rotation is kept beside the matrix because the matrix also contains scale; normalizing stops
    // rounding errors from growing down the chain.
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quat::Euler(d)); }
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }
Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
// Multiplies scales axis by axis up the chain and ignores rotations between levels, so it is
// approximate for a rotated child of an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Transform* p = parent();
  Vector3 s = localScale_;
  return p ? p->lossyScale() * s : s;
}

// Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) becomes local (2,
// 0, 0).
void Transform::SetPosition(const Vector3& p) {
  Transform* par = parent();
  SetLocalPosition(par ? Vector3(par->worldToLocalMatrix() * Vector4(p, 1)) : p);
}
void Transform::SetRotation(const Quaternion& q) {
  Transform* par = parent();
  SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quat::Euler(d)); }
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - position();
  if (Vec3::SqrMagnitude(d) < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  Quaternion r = Quat::Euler(euler);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}
void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion r = Quat::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}
// Self applies rotation but not scale: a delta of length 1 moves the object 1 world unit even at
// scale 5.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

}  // namespace hc
