#pragma once

#include "engine/data/FieldsFwd.h"
#include "engine/physics/Collider.h"

namespace hc {

// Which parts of the capsule touched something during the last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// An upright capsule moved by code: Move slides it along what it meets, climbs steps up to
// stepOffset and walks slopes up to slopeLimit. It is not pushed by bodies and does not push them
// on its own; bodies bump into it as into a moving wall. The capsule stays upright whatever the
// object's rotation, and ignores the object's scale. The transform is the source of truth: moving
// it in code (a teleport) is where the next Move starts from.
class CharacterController final : public Collider {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<CharacterController>& f);
  CharacterController() = default;
  CharacterController(const CharacterController& other) = default;

  float radius() const { return radius_; }
  void SetRadius(float value);
  // End to end, caps included.
  float height() const { return height_; }
  void SetHeight(float value);

  // Metres the capsule climbs on its own when walking into a step.
  float stepOffset = 0.3f;
  // Steepest walkable slope, degrees; steeper surfaces are walls.
  float slopeLimit = 45.f;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.08f;

  // Moves by `motion` (metres, world space) with collide-and-slide. A disabled controller ignores
  // the call (with a warning) and returns None.
  CollisionFlags Move(const Vector3& motion);

  // Whether the last Move ended standing on a walkable surface.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // What the last Move achieved per second of game time.
  Vector3 velocity() const { return velocity_; }

  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
  void ShapePose(Vector3& position, Quaternion& rotation) const override;
  void OnEnable() override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale,
                                              detail::ColliderRuntime& runtime) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  bool grounded_ = false;
  bool warnedDisabled_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_{0};
};

}  // namespace hc
