/*
 * Drives the main camera from the virtual cameras registered with the rig. Each Render steps the
 * brains; a step chooses the live camera, starts a blend if the choice changed, then writes pose
 * and field of view. Blend state lives in the brain between frames.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace hc {

VirtualCamera* CameraBrain::Choose() {
  CameraRig* rig = CameraRig::Find();
  if (!rig) return nullptr;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : rig->cameras().items()) {
    if (!v || !v->isActiveAndEnabled()) continue;
    // Equal priorities go to the larger stamp, the one that came alive later.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->liveSince() > best->liveSince()))
      best = v;
  }
  return best;
}

void CameraBrain::Step(float deltaTime, float unscaledDeltaTime) {
  VirtualCamera* live = Choose();
  if (!live) {
    // hadCamera_ stays set, so whichever camera is followed next blends in instead of cutting.
    active_ = nullptr;
    return;
  }
  Transform* self = transform();
  Camera* camera = GetComponent<Camera>();
  if (live != active_.Get()) {
    // The first camera ever followed is taken at once; later changes blend from where the main
    // camera is now, so a change in the middle of a blend carries on smoothly.
    const bool first = !hadCamera_;
    active_ = live;
    hadCamera_ = true;
    fromPosition_ = self->position();
    fromRotation_ = self->rotation();
    fromFov_ = camera ? camera->fieldOfView : 60.f;
    blendTime_ = 0.f;
    blendDuration_ = first ? 0.f : std::max(defaultBlend, 0.f);
  }
  // The target is read afresh each step, so a blend ends on a moving camera without a jump.
  Vector3 position = live->position();
  Quaternion rotation = live->rotation();
  float fov = live->fieldOfView > 0.f ? live->fieldOfView : (camera ? camera->fieldOfView : 60.f);
  // False for a zero duration, which keeps the division below from dividing by zero.
  if (IsBlending()) {
    blendTime_ += ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    float t = std::clamp(blendTime_ / blendDuration_, 0.f, 1.f);
    // A quarter of the way through, 0.25 becomes about 0.156; halfway stays 0.5.
    t = t * t * (3.f - 2.f * t);  // ease in and out
    position = glm::mix(fromPosition_, position, t);
    rotation = glm::slerp(fromRotation_, rotation, t);
    fov = fromFov_ + (fov - fromFov_) * t;
  }
  self->SetPositionAndRotation(position, rotation);
  if (camera) camera->fieldOfView = fov;
}

void CameraBrain::OnEnable() { CameraRig::Get().brains().Add(this); }

void CameraBrain::OnDisable() {
  // Find() gives null once the engine is gone, so late teardown skips the removal.
  if (CameraRig* rig = CameraRig::Find()) rig->brains().Remove(this);
}

CameraBrain::~CameraBrain() {
  if (CameraRig* rig = CameraRig::Find()) rig->brains().Remove(this);
}

void CameraRig::Render() {
  brains_.ForEach([](CameraBrain& b) { b.Step(Time::deltaTime, Time::unscaledDeltaTime); });
}

void CameraBrain::Describe(Fields<CameraBrain>& f) {
  f.Add("defaultBlend", &CameraBrain::defaultBlend)
      .Add("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace hc
