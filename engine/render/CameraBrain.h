#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class Camera;
class VirtualCamera;

// On the main camera: each frame, once everything has moved, the camera takes the pose (and the
// field of view, when it sets one) of the live virtual camera with the highest priority. When
// another one takes over, the camera blends from where it was to the new one over `defaultBlend`
// seconds, easing in and out; the first one it ever follows is a cut. With no live virtual camera
// the camera stays where it is.
class CameraBrain final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<CameraBrain>& f);

  float defaultBlend = 0.5f;     // seconds; 0 cuts
  bool ignoreTimeScale = false;  // blends on real time, so they go on while the game is paused

  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blendDuration_ > 0.f && blendTime_ < blendDuration_; }
  // Picks the live camera and moves the main camera; the rig runs it after every LateUpdate.
  void Step(float deltaTime, float unscaledDeltaTime);

  // The live virtual camera with the highest priority (the latest to come alive among equals).
  static VirtualCamera* Choose();

  void OnEnable() override;
  void OnDisable() override;
  ~CameraBrain() override;

 private:
  Ref<VirtualCamera> active_;
  Vector3 fromPosition_{0.f};
  Quaternion fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60.f;
  float blendTime_ = 0.f;
  float blendDuration_ = 0.f;
  bool hadCamera_ = false;  // whether any camera was followed yet
};

// The camera rig: the live virtual cameras and the brains that follow them, stepped after
// LateUpdate so the cat's look and the cut scenes have moved their cameras for this frame.
class CameraRig final : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Cameras;
  static CameraRig& Get() { return Engine::Get().System<CameraRig>(); }
  static CameraRig* Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<CameraRig>() : nullptr;
  }
  void Render() override;

  LiveList<VirtualCamera>& cameras() { return cameras_; }
  LiveList<CameraBrain>& brains() { return brains_; }
  uint64_t NextLiveStamp() { return ++stamp_; }

 private:
  LiveList<VirtualCamera> cameras_;
  LiveList<CameraBrain> brains_;
  uint64_t stamp_ = 0;
};

}  // namespace hc
