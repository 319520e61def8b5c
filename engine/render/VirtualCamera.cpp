/*
 * Gives the pose a virtual camera offers and keeps the camera listed in the rig from OnEnable
 * until it is disabled or destroyed.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/CameraBrain.h"

namespace hc {

// Worked out at each call, so it moves with the followed transform; without one it is the object's
// own place.
Vector3 VirtualCamera::position() const {
  if (const Transform* f = follow.Get()) return f->TransformPoint(followOffset);
  return transform()->position();
}

Quaternion VirtualCamera::rotation() const {
  if (const Transform* f = follow.Get()) return f->rotation();
  return transform()->rotation();
}

void VirtualCamera::OnEnable() {
  CameraRig& rig = CameraRig::Get();
  // A fresh stamp at each enable makes a re-enabled camera the latest among equals.
  liveSince_ = rig.NextLiveStamp();
  rig.cameras().Add(this);
}

void VirtualCamera::OnDisable() {
  if (CameraRig* rig = CameraRig::Find()) rig->cameras().Remove(this);
}

VirtualCamera::~VirtualCamera() {
  if (CameraRig* rig = CameraRig::Find()) rig->cameras().Remove(this);
}

void VirtualCamera::Describe(Fields<VirtualCamera>& f) {
  f.Add("priority", &VirtualCamera::priority)
      .Add("follow", &VirtualCamera::follow)
      .Add("followOffset", &VirtualCamera::followOffset)
      .Add("fieldOfView", &VirtualCamera::fieldOfView);
}

}  // namespace hc
