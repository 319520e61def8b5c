/*
 * Moves a first-person player and lets it pick up, carry and throw physics boxes. Update turns the
 * view first and then walks, because walking uses the body's new heading. A short touch that
 * hardly moves becomes a tap, which throws the held box or grabs the one under the finger.
 * LateUpdate then marks the aimed or held box and places the held one in front of the final camera
 * pose. yaw_ and pitch_ are the source of the rotation: Look writes them to the transforms every
 * frame.
 */
#include "scenes/SandboxPlayer.h"

#include "engine/core/Core.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"

namespace hc::scenes {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kMaxPitch = 80.f;
// Where a held box floats: ahead of the eye and a little below it.
constexpr float kHoldDistance = 1.1f;
constexpr float kHoldDrop = 0.3f;

}  // namespace

void SandboxPlayer::Start() {
  yaw_ = transform()->eulerAngles().y;
  if (Camera* cam = view.Get()) {
    float x = cam->transform()->localEulerAngles().x;
    // Euler angles may come back as 0 to 360, while the pitch limits are symmetric about 0: 350
    // becomes -10.
    pitch_ = x > 180.f ? x - 360.f : x;
  }
}

// Only stores the angles; the transforms follow at the next Look.
void SandboxPlayer::SetLook(float yaw, float pitch) {
  yaw_ = yaw;
  pitch_ = Mathf::Clamp(pitch, -kMaxPitch, kMaxPitch);
}

void SandboxPlayer::Update() {
  Look();
  Walk();
  // A key has no touch position, so it acts at the screen centre, the same point Outline aims at.
  if (Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::JoystickButton2))
    Tap({Screen::width * 0.5f, Screen::height * 0.5f});
}

void SandboxPlayer::Look() {
  EventSystem* events = EventSystem::current();
  for (const Touch& t : Input::touches()) {
    // One finger at a time steers the view. It must start on the right half and off the UI; once
    // accepted, it may wander anywhere until it is lifted.
    if (t.phase == TouchPhase::Began && lookFinger_ < 0 && t.position.x > Screen::width * 0.5f &&
        !(events && events->IsPointerOverGameObject(t.fingerId))) {
      lookFinger_ = t.fingerId;
      lookStart_ = t.position;
      lookStartTime_ = Time::unscaledTime;
      lookTravel_ = 0;
      continue;
    }
    if (t.fingerId != lookFinger_) continue;
    if (t.phase == TouchPhase::Moved) {
      yaw_ += t.deltaPosition.x * lookDegreesPerPixel;
      // Dragging up tips the view up, as on a phone.
      pitch_ =
          Mathf::Clamp(pitch_ - t.deltaPosition.y * lookDegreesPerPixel, -kMaxPitch, kMaxPitch);
      // Keeps the farthest distance from the start, so a drag that returns to its starting point
      // is still not a tap.
      lookTravel_ = std::max(lookTravel_, glm::length(t.position - lookStart_));
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      bool tap = t.phase == TouchPhase::Ended && lookTravel_ <= tapSlop &&
                 Time::unscaledTime - lookStartTime_ <= tapSeconds;
      // The finger is released on cancel as well; otherwise lookFinger_ would stay set and no new
      // touch could steer.
      lookFinger_ = -1;
      if (tap) Tap(t.position);
    }
  }
  // The body takes only the yaw and the camera the pitch, so walking forward stays level while
  // looking up or down.
  transform()->SetRotation(Quat::Euler(0, yaw_, 0));
  if (Camera* cam = view.Get()) cam->transform()->SetLocalEulerAngles({pitch_, 0, 0});
}

void SandboxPlayer::Walk() {
  CharacterController* cc = controller.Get();
  if (!cc) return;
  Vector2 input{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  if (Joystick* stick = Joystick::Find("movement"); stick && stick->isTouched())
    input = stick->Direction();
  // Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
  // Shorter input is kept, so a half-pushed stick walks slowly.
  if (glm::length(input) > 1.f) input = glm::normalize(input);
  Vector3 move = (transform()->right() * input.x + transform()->forward() * input.y) * walkSpeed;

  if (cc->isGrounded()) {
    fallSpeed_ = -1.f;  // pressed onto the ground so the next move finds it
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::JoystickButton0))
      fallSpeed_ = jumpSpeed;
  } else {
    // Speed builds up by gravity here and is multiplied by the frame time again in Move to give a
    // distance. Walking off an edge starts the fall from the grounded -1.
    fallSpeed_ -= kGravity * Time::deltaTime;
  }
  move.y = fallSpeed_;
  cc->Move(move * Time::deltaTime);
}

void SandboxPlayer::Tap(Vector2 screenPoint) {
  Camera* cam = view.Get();
  if (!cam) return;
  // A held box comes first: any tap throws it, wherever the tap lands.
  if (Rigidbody* body = held_.Get()) {
    // The body must be dynamic again before it gets a velocity, since a kinematic one is not moved
    // by physics.
    body->SetIsKinematic(false);
    body->SetVelocity(cam->transform()->forward() * throwSpeed);
    held_ = nullptr;
    Log::Info("Sandbox: threw '", body->gameObject()->name, "'");
    return;
  }
  RaycastHit hit;
  Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  if (!Physics::Raycast(ray, hit, reach)) return;
  Rigidbody* body = hit.rigidbody();
  if (!body) return;
  // While held, the box is placed by LateUpdate, so gravity and collisions must not move it as
  // well.
  body->SetIsKinematic(true);
  held_ = body;
  Log::Info("Sandbox: picked up '", body->gameObject()->name, "'");
}

void SandboxPlayer::Outline() {
  // The held box in the third line colour; else the box under the screen centre within reach in
  // the second, as the game marks what the cat aims at.
  std::vector<OutlineTarget>& targets = RenderWorld::Get().outline.targets;
  // The list is rebuilt every frame, so an outline disappears as soon as its box is no longer
  // aimed at or held. It also drops targets that other code has put there.
  targets.clear();
  if (Rigidbody* body = held_.Get()) {
    if (auto* r = body->GetComponent<MeshRenderer>()) targets.push_back({r, 2, false});
    return;
  }
  Camera* cam = view.Get();
  RaycastHit hit;
  if (!cam ||
      !Physics::Raycast(cam->ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f, 0}),
                        hit, reach))
    return;
  if (Rigidbody* body = hit.rigidbody())
    if (auto* r = body->GetComponent<MeshRenderer>()) targets.push_back({r, 1, false});
}

void SandboxPlayer::LateUpdate() {
  Outline();
  Rigidbody* body = held_.Get();
  Camera* cam = view.Get();
  if (!body || !cam) return;
  const Transform* eye = cam->transform();
  // With the eye at (0, 1.6, 0) looking level along +z, the box floats at (0, 1.3, 1.1). The drop
  // is along world up, so it stays vertical when the view is tilted.
  body->transform()->SetPosition(eye->position() + eye->forward() * kHoldDistance -
                                 Vec3::up * kHoldDrop);
  body->transform()->SetRotation(Quat::Euler(0, yaw_, 0));
}

void SandboxPlayer::OnApplicationQuit() {
  Vector3 p = transform()->position();
  Log::Info("Sandbox: the player stands at (", p.x, ", ", p.y, ", ", p.z, ")");
}

}  // namespace hc::scenes
