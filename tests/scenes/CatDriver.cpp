#include "CatDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"

namespace hc::test {
namespace {

// The finger drags inside this box on the right half of the screen (the left half steers the
// stick, and the view ignores touches that start there); it is lifted and put down again in the
// middle when it nears an edge.
constexpr float kFingerLeft = 760.f, kFingerRight = 1220.f;
constexpr float kFingerBottom = 160.f, kFingerTop = 600.f;
const Vector2 kFingerHome{990.f, 380.f};
constexpr float kMaxDragPixels = 40.f;  // per frame, a quick but human swipe
constexpr int kFinger = 3;
// Heights closer than this are on the same floor (a flight of stairs apart is more).
constexpr float kSameFloor = 1.2f;

float YawOf(const Vector3& d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }
float PitchOf(const Vector3& d) {
  return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
}
Vector3 Flat(const Vector3& v) { return {v.x, 0.f, v.z}; }

}  // namespace

std::string PointText(const Vector3& v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return buffer;
}

void BotTrace(const std::string& line) {
  // Read once, at the first call; changing the variable later in the run has no effect.
  static const bool on = std::getenv("HOUSECAT_BOT_TRACE") != nullptr;
  if (on) std::printf("[bot %7.1f s] %s\n", static_cast<double>(Time::unscaledTime), line.c_str());
}

CatDriver::CatDriver(Engine& engine, Player& cat)
    : engine_(engine), cat_(cat), look_(cat.mouseLookCam.Get()) {}

// InputDevice is shared by the whole process, so a stick or finger left held would carry over into
// whatever runs next.
CatDriver::~CatDriver() {
  LiftFinger();
  ReleaseStick();
}

Vector3 CatDriver::position() const { return cat_.transform()->position(); }

Vector3 CatDriver::viewPosition() const {
  const Camera* cam = Camera::main();
  return cam ? cam->transform()->position() : position();
}

Vector3 CatDriver::viewForward() const {
  const Camera* cam = Camera::main();
  return cam ? cam->transform()->forward() : cat_.transform()->forward();
}

void CatDriver::Frame() {
  engine_.Step();
  if (onFrame) onFrame();
}

void CatDriver::Wait(double seconds) {
  for (double t = 0; t < seconds; t += engine_.frameInterval()) Frame();
}

// The condition is tested before each frame and once more after the last, so it may still come
// true in the final frame, and a timeout of 0 still tests it once.
bool CatDriver::WaitUntil(const std::function<bool()>& done, double timeout) {
  for (double t = 0; t < timeout; t += engine_.frameInterval()) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void CatDriver::SetStick(float horizontal, float vertical) {
  InputDevice::SetAxis("Horizontal", horizontal);
  InputDevice::SetAxis("Vertical", vertical);
  stickHeld_ = true;
}

void CatDriver::ReleaseStick() {
  if (!stickHeld_) return;
  InputDevice::ClearAxis("Horizontal");
  InputDevice::ClearAxis("Vertical");
  stickHeld_ = false;
}

void CatDriver::LiftFinger() {
  if (!fingerDown_) return;
  InputDevice::TouchEnd(kFinger, finger_);
  fingerDown_ = false;
}

// Steers by the look camera's own target angles, not by the rendered view, which may lag behind
// them. Needs one call per frame: lifting, landing and moving the finger each take a call of their
// own.
void CatDriver::DragTowards(const Vector3& direction) {
  if (!look_) return;
  if (!fingerDown_ || finger_.x < kFingerLeft || finger_.x > kFingerRight ||
      finger_.y < kFingerBottom || finger_.y > kFingerTop) {
    // A fresh touch: its first frame only lands, the drag starts with the next.
    if (fingerDown_) {
      // Lifting uses up this call; the next one puts the finger down at the middle, so the jump
      // back across the screen is never seen as a drag.
      LiftFinger();
      return;
    }
    finger_ = kFingerHome;
    InputDevice::TouchBegin(kFinger, finger_);
    fingerDown_ = true;
    return;
  }
  // Converts an angle error into pixels. At 0.1 degrees per pixel, a 10 degree error asks for 100
  // pixels and is cut to 40, leaving the rest to later frames.
  const float degreesPerPixel = look_->sensitivity * look_->defaulSensitivityMultiple;
  const float yawError = Mathf::DeltaAngle(look_->rotationX, YawOf(direction));
  const float pitchError = PitchOf(direction) - look_->rotationY;
  Vector2 move(Mathf::Clamp(yawError / degreesPerPixel, -kMaxDragPixels, kMaxDragPixels),
               Mathf::Clamp(pitchError / degreesPerPixel, -kMaxDragPixels, kMaxDragPixels));
  // The view only follows a moving finger: when the aim is right, it keeps trembling by a pixel
  // so the view catches up with it.
  if (std::fabs(move.x) < 1.f && std::fabs(move.y) < 1.f) {
    move = Vector2(static_cast<float>(jiggle_), 0.f);
    // The sign flips each time, so two trembling frames cancel out and the finger does not creep
    // towards an edge.
    jiggle_ = -jiggle_;
  }
  finger_ += Vector2(std::round(move.x), std::round(move.y));
  InputDevice::TouchMove(kFinger, finger_);
}

bool CatDriver::LookAt(const Vector3& point, float degrees, double timeout) {
  return LookAt([point] { return point; }, degrees, timeout);
}

bool CatDriver::LookAt(const std::function<Vector3()>& point, float degrees, double timeout) {
  bool ok = false;
  for (double t = 0; t < timeout && !Interrupted(); t += engine_.frameInterval()) {
    const Vector3 want = Vec3::Normalized(point() - viewPosition());
    if (Vec3::Angle(viewForward(), want) <= degrees) {
      ok = true;
      break;
    }
    if (cat_.CanControl()) DragTowards(want);
    Frame();
  }
  LiftFinger();
  Frame();
  return ok;
}

Vector3 CatDriver::Centre(const LoadableObject& object) {
  const Collider* collider = object.gameObject()->GetComponent<Collider>();
  if (!collider) return object.transform()->position();
  Vector3 at;
  Quaternion rotation;
  collider->ShapePose(at, rotation);
  return at;
}

bool CatDriver::Aim(LoadableObject& object, double timeout) {
  for (double t = 0; t < timeout && !Interrupted(); t += engine_.frameInterval()) {
    if (cat_.interactingObject.Get() == &object) {
      LiftFinger();
      return true;
    }
    const Vector3 want = Vec3::Normalized(Centre(object) - viewPosition());
    if (cat_.CanControl()) DragTowards(want);
    Frame();
  }
  LiftFinger();
  return cat_.interactingObject.Get() == &object;
}

bool CatDriver::FollowPath(const Vector3& target, float within, double& clock, double until) {
  NavMeshPath path;
  if (!NavMesh::CalculatePath(position(), target, NavMesh::AllAreas, path) || path.corners.empty())
    path.corners = {position(), target};
  if (path.status != NavMeshPathStatus::PathComplete) path.corners.push_back(target);
  size_t next = 1;
  double stuckClock = 0;
  Vector3 lastPlace = position();
  while (clock < until) {
    const Vector3 here = position();
    if (Vec3::Magnitude(Flat(target - here)) <= within && std::fabs(target.y - here.y) < kSameFloor)
      return true;
    if (Interrupted()) {
      ReleaseStick();
      clock = until;  // no retry: the caller gives up the walk
      return false;
    }
    while (next < path.corners.size() - 1 &&
           Vec3::Magnitude(Flat(path.corners[next] - here)) < 0.2f)
      ++next;
    if (next >= path.corners.size()) next = path.corners.size() - 1;
    if (!cat_.CanControl()) {
      ReleaseStick();
      LiftFinger();
      Frame();
      clock += engine_.frameInterval();
      stuckClock = 0;
      continue;
    }
    const Vector3 ahead = Vec3::Normalized(Flat(path.corners[next] - here));
    // The stick in the view's frame: the engine turns it by the view again.
    const Vector3 forward = Vec3::Normalized(Flat(viewForward()));
    const Vector3 right = Vec3::Cross(Vec3::up, forward);
    const float slow = Mathf::Clamp01(Vec3::Magnitude(Flat(target - here)) / 0.6f) * 0.7f + 0.3f;
    SetStick(Vec3::Dot(ahead, right) * slow, Vec3::Dot(ahead, forward) * slow);
    DragTowards(Vec3::Normalized(ahead + Vec3::down * 0.05f));
    Frame();
    clock += engine_.frameInterval();
    stuckClock += engine_.frameInterval();
    if (stuckClock >= 0.6) {
      if (Vec3::Distance(lastPlace, position()) < 0.1f) {
        ReleaseStick();
        return false;  // blocked: the caller jumps and asks for a fresh path
      }
      lastPlace = position();
      stuckClock = 0;
    }
  }
  return false;
}

bool CatDriver::WalkTo(const Vector3& target, float within, double timeout) {
  double clock = 0;
  bool arrived = false;
  int tries = 0;
  constexpr int kTries = 5;  // blocked this often, the spot is taken as out of reach
  while (!arrived && clock < timeout && tries < kTries) {
    arrived = FollowPath(target, within, clock, timeout);
    if (arrived || clock >= timeout) break;
    // Blocked: jump, or back off to one side and then the other, before a fresh path.
    ++tries;
    // Tries 1, 3 and 5 jump; try 2 backs off to the left and try 4 to the right.
    if (tries % 2) {
      Jump();
    } else {
      const Vector3 forward = Vec3::Normalized(Flat(viewForward()));
      const float side = (tries % 4 == 0) ? 1.f : -1.f;
      SetStick(side * 0.7f, -0.7f);
      (void)forward;
    }
    Wait(0.4);
    ReleaseStick();
    clock += 0.4;
  }
  ReleaseStick();
  LiftFinger();
  Frame();
  return arrived;
}

bool CatDriver::StepTo(const Vector3& target, float within, bool jump, double timeout) {
  bool jumped = !jump;
  bool arrived = false;
  // A jump taken too early lands short of the edge: pressed against it, the cat jumps again.
  Vector3 lastPlace = position();
  double stuck = 0;
  for (double t = 0; t < timeout; t += engine_.frameInterval()) {
    const Vector3 here = position();
    if (Vec3::Magnitude(Flat(target - here)) <= within && here.y > target.y - 0.1f &&
        cat_.groundedPlayer) {
      arrived = true;
      break;
    }
    stuck += engine_.frameInterval();
    if (Vec3::Distance(here, lastPlace) > 0.05f) {
      lastPlace = here;
      stuck = 0;
    }
    if (jump && stuck > 0.3 && here.y < target.y - 0.1f) jumped = false;
    const Vector3 ahead = Vec3::Normalized(Flat(target - here));
    const Vector3 forward = Vec3::Normalized(Flat(viewForward()));
    const Vector3 right = Vec3::Cross(Vec3::up, forward);
    SetStick(Vec3::Dot(ahead, right), Vec3::Dot(ahead, forward));
    if (!jumped && cat_.groundedPlayer) {
      InputDevice::PressKey(KeyCode::Space);
      Frame();
      InputDevice::ReleaseKey(KeyCode::Space);
      jumped = true;
      stuck = 0;
    }
    Frame();
  }
  ReleaseStick();
  Frame();
  return arrived;
}

bool CatDriver::Approach(LoadableObject& object, float reach, double timeout) {
  // The side facing the cat first, then round the object both ways.
  constexpr int kSides = 5;
  const double perSide = timeout / kSides;
  // Already within reach (on the fridge beside the fish): just look.
  if (Vec3::Distance(viewPosition(), Centre(object)) < reach + 0.5f && Aim(object, 3)) return true;
  for (int turn = 0; turn < kSides && !Interrupted(); ++turn) {
    if (!object.gameObject()->activeInHierarchy() || object.InUse) {
      BotTrace("  '" + object.gameObject()->name + "' is gone or held");
      return false;
    }
    const Vector3 centre = Centre(object);
    Vector3 away = Flat(position() - centre);
    if (Vec3::SqrMagnitude(away) < 1e-4f) away = Vec3::back;
    const float degrees = 60.f * static_cast<float>((turn + 1) / 2) * (turn % 2 ? 1.f : -1.f);
    const Vector3 side = Quat::AngleAxis(degrees, Vec3::up) * Vec3::Normalized(away);
    NavMeshHit spot;
    // Things on furniture: the floor below the spot.
    if (!NavMesh::SamplePosition(centre + side * reach, spot, 2.f, NavMesh::AllAreas) ||
        std::fabs(spot.position.y - (centre.y - 0.5f)) > 1.6f) {
      BotTrace("  no floor beside '" + object.gameObject()->name + "' at " +
               PointText(centre + side * reach));
      continue;
    }
    if (!WalkTo(spot.position, 0.3f, perSide)) {
      BotTrace("  could not walk from " + PointText(position()) + " to " +
               PointText(spot.position) + " by '" + object.gameObject()->name + "'");
      continue;
    }
    if (Aim(object, 2.5)) return true;
    const LoadableObject* seen = cat_.interactingObject.Get();
    BotTrace("  aimed at '" + object.gameObject()->name + "' but saw " +
             (seen ? "'" + seen->gameObject()->name + "'" : std::string("nothing")) + " from " +
             std::to_string(Vec3::Distance(viewPosition(), Centre(object))) + " m");
  }
  return false;
}

namespace {

// The view that throws an object from `from` at `point` with `speed`, allowing for the drop.
Vector3 ThrowView(const Vector3& from, const Vector3& point, float speed) {
  const float distance = Vec3::Distance(from, point);
  const float fall = speed > 0 ? 0.5f * 9.81f * distance * distance / (speed * speed) : 0.f;
  const Vector3 line = Vec3::Normalized(point + Vec3::up * fall - from);
  // The game throws along normalize(view + 0.5 up): the view that gives `line` is s·line - 0.5 up
  // with s chosen so that it is a unit vector.
  const float s = 0.5f * (line.y + std::sqrt(line.y * line.y + 3.f));
  return Vec3::Normalized(line * s - Vec3::up * 0.5f);
}

}  // namespace

bool CatDriver::AimThrow(const Vector3& from, const Vector3& point, float speed) {
  return LookAt(viewPosition() + ThrowView(from, point, speed) * 3.f, 1.f);
}

bool CatDriver::AimThrow(const std::function<Vector3()>& point, float degrees, double timeout) {
  const HoldObject* hold = cat_.holdObject.Get();
  if (!hold || !hold->CurrentItem.Get()) return false;
  return LookAt(
      [&] {
        const GameObject* item = hold->CurrentItem.Get();
        const Vector3 from = item ? item->transform()->position() : viewPosition();
        return viewPosition() + ThrowView(from, point(), ThrowSpeed()) * 3.f;
      },
      degrees, timeout);
}

float CatDriver::ThrowSpeed() const {
  const HoldObject* hold = cat_.holdObject.Get();
  const LoadableObject* lo = hold ? hold->CurrentLoadableObject.Get() : nullptr;
  if (!hold || !hold->Busy) return 0.f;
  const Rigidbody* body = lo ? lo->gameObject()->GetComponent<Rigidbody>() : nullptr;
  const float mass = body ? body->mass() : 1.f;
  return LoadableObject::kThrowImpulse / std::max(mass, 0.05f);
}

bool CatDriver::ThrowAt(const Vector3& point) {
  const HoldObject* hold = cat_.holdObject.Get();
  const GameObject* item = hold ? hold->CurrentItem.Get() : nullptr;
  if (!item) return false;
  const float speed = ThrowSpeed();
  // Twice: the carried object swings with the view.
  AimThrow(item->transform()->position(), point, speed);
  AimThrow(item->transform()->position(), point, speed);
  Grab();
  return !cat_.holdObject.Get()->Busy;
}

CatDriver::PickUpResult CatDriver::PickUp(LoadableObject& object, double timeout) {
  // What the cat carries is dropped on the floor ahead first, or the grab ray would only ever
  // find it.
  const HoldObject* held = cat_.holdObject.Get();
  if (const GameObject* item = held && held->Busy ? held->CurrentItem.Get() : nullptr;
      item && held->CurrentLoadableObject.Get() != &object) {
    Vector3 ahead = Flat(viewForward());
    ahead = Vec3::SqrMagnitude(ahead) > 1e-4f ? Vec3::Normalized(ahead) : Vec3::forward;
    BotTrace("  dropping '" + item->name + "' to pick up '" + object.gameObject()->name + "'");
    ThrowAt(position() + ahead * 1.2f);
    Wait(0.5);
  }
  // A ball the cat nudged on its way may roll out of the aim between the look and the grab:
  // then the cat looks again.
  constexpr int kTries = 3;
  for (int attempt = 0; attempt < kTries && !Interrupted(); ++attempt) {
    if (!Approach(object, 1.1f, timeout)) return PickUpResult::OutOfReach;
    Grab();
    const HoldObject* hold = cat_.holdObject.Get();
    if (hold && hold->CurrentLoadableObject.Get() == &object) return PickUpResult::Carried;
    if (hold && hold->Busy) break;
    Wait(0.5);  // let it come to rest
  }
  return PickUpResult::NotTaken;
}

bool CatDriver::Chase(const std::function<Vector3()>& where, float within, double timeout) {
  for (double t = 0; t < timeout; t += 1.0) {
    const Vector3 goal = where();
    // The same test as the path's arrival: a point the path takes as reached ends the chase.
    if (Vec3::Magnitude(Flat(goal - position())) <= within &&
        std::fabs(goal.y - position().y) < kSameFloor) {
      ReleaseStick();
      LiftFinger();
      return true;
    }
    double clock = 0;
    // Blocked before the second is up: a jump frees the cat as it does on a walk.
    if (!FollowPath(goal, within, clock, 1.0) && clock < 1.0) {
      Jump();
      t += 2 * engine_.frameInterval();
    }
  }
  ReleaseStick();
  LiftFinger();
  return false;
}

void CatDriver::Press(KeyCode key) {
  InputDevice::PressKey(key);
  Frame();
  InputDevice::ReleaseKey(key);
  Frame();
}

void CatDriver::Tap(const Vector2& at) {
  // Taps and view drags share one finger id, so a drag in progress must end before the tap begins.
  LiftFinger();
  InputDevice::TouchBegin(kFinger, at);
  Frame();
  InputDevice::TouchEnd(kFinger, at);
  Frame();
  Frame();
}

void CatDriver::Tap(Engine& engine, const Vector2& at) {
  InputDevice::TouchBegin(kFinger, at);
  engine.Step();
  InputDevice::TouchEnd(kFinger, at);
  engine.Step(2);
}

void CatDriver::TapOn(Engine& engine, const GameObject& widget) {
  if (RectTransform* rt = RectTransform::Of(widget)) Tap(engine, rt->screenRect().center());
}

GameObject* CatDriver::Object(std::string_view path) {
  const size_t slash = path.find('/');
  // Without a slash, substr takes the whole path as the root's name.
  GameObject* root = GameObject::Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform()->Find(path.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

LoadableObject* CatDriver::Loadable(std::string_view path) {
  GameObject* o = Object(path);
  return o ? o->GetComponent<LoadableObject>() : nullptr;
}

}  // namespace hc::test
