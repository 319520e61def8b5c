#pragma once

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace hc {
class Camera;
class CharacterController;
class Rigidbody;
}  // namespace hc

namespace hc::scenes {

// The sandbox's first-person capsule. It walks by the "movement" stick while a finger holds it,
// else by the "Horizontal"/"Vertical" axes (WASD, arrows, a gamepad's left stick), looks by
// fingers that came down on the right half of the screen away from the UI, and jumps on Space or
// the pad's A. A tap on the right half (or E, or the pad's X at the screen centre) picks up the
// box under it; the next tap throws the box along the view.
class SandboxPlayer final : public MonoBehaviour {
 public:
  float walkSpeed = 3.f;  // metres a second
  float lookDegreesPerPixel = 0.15f;
  float jumpSpeed = 4.5f;  // metres a second upwards
  float reach = 4.f;       // metres to a box that can be picked up
  float throwSpeed = 9.f;  // metres a second
  // A finger lifted within this many pixels of where it came down, this soon, is a tap.
  float tapSlop = 12.f;
  float tapSeconds = 0.35f;

  Ref<CharacterController> controller;
  Ref<Camera> view;

  Rigidbody* held() const { return held_.Get(); }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Turns the view (degrees; pitch positive looks down), as a drag would.
  void SetLook(float yaw, float pitch);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;

 private:
  void Look();
  void Walk();
  // Picks up what lies under the screen point, or throws what is held.
  void Tap(Vector2 screenPoint);
  void Outline();

  float yaw_ = 0, pitch_ = 0;
  float fallSpeed_ = 0;
  int lookFinger_ = -1;
  Vector2 lookStart_{0};
  float lookStartTime_ = 0;
  float lookTravel_ = 0;
  Ref<Rigidbody> held_;
};

}  // namespace hc::scenes
