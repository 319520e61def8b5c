#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Transform;

// A place the main camera can look from. The camera rig's brain (CameraBrain, on the main camera)
// follows the live virtual camera with the highest priority; a virtual camera is live while its
// object is active and it is enabled. With `follow` set it rides on that transform (plus
// `followOffset` in the followed transform's frame), otherwise it is where its own object is.
class VirtualCamera final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<VirtualCamera>& f);

  int priority = 10;
  Ref<Transform> follow;
  Vector3 followOffset{0.f};
  // Vertical field of view in degrees the main camera takes; 0 or less leaves the camera's own.
  float fieldOfView = 0.f;

  Vector3 position() const;
  Quaternion rotation() const;
  // When this camera last came alive: among equal priorities the latest wins.
  uint64_t liveSince() const { return liveSince_; }

  void OnEnable() override;
  void OnDisable() override;
  ~VirtualCamera() override;

 private:
  uint64_t liveSince_ = 0;
};

}  // namespace hc
