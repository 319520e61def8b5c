#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/core/Input.h"

namespace hc {
class LoadableObject;
class Player;
class MouseLookCam;
}  // namespace hc

namespace hc::test {

// With HOUSECAT_BOT_TRACE set in the environment, the scripted player prints each move it makes.
void BotTrace(const std::string& line);
// A point as the trace prints it: "(1.00, 2.80, 3.50)".
std::string PointText(const Vector3& v);

// A scripted player for the "Game" scene, on the engine's virtual frame clock. It plays only
// through the inputs a person has: the movement axes (the stick), a finger dragged on the right
// half of the screen to turn the view, and the action keys (E interact, G grab and throw, F paw,
// Space jump). Where to go it reads from the navigation mesh, what to look at from the scene.
// Every wait counts frames of game time and gives up after a timeout, so a stuck run fails
// instead of hanging.
class CatDriver {
 public:
  CatDriver(Engine& engine, Player& cat);
  ~CatDriver();
  CatDriver(const CatDriver&) = delete;
  CatDriver& operator=(const CatDriver&) = delete;

  Player& cat() const { return cat_; }
  Vector3 position() const;
  // The main camera's view: where the throws and the grab ray go.
  Vector3 viewPosition() const;
  Vector3 viewForward() const;

  // One frame with whatever the driver holds (axes, finger); `onFrame` runs after each.
  void Frame();
  std::function<void()> onFrame;
  // When set and true, walks, looks and fetches end early and report failure (something more
  // urgent came up: a weapon in the paws).
  std::function<bool()> interrupt;
  void Wait(double seconds);
  // Frames until `done` holds; false after `timeout` seconds of game time.
  bool WaitUntil(const std::function<bool()>& done, double timeout);

  // Walks along the navigation mesh (across the stairs) until the cat stands within `within`
  // metres of `target` on the same floor. While the cat has no control (a cut scene, a fall) it
  // waits; a blocked step is tried again with a jump and a fresh path.
  bool WalkTo(const Vector3& target, float within = 0.35f, double timeout = 60);
  // Straight towards a point, without the mesh (onto furniture, with `jump` pressed on the way).
  bool StepTo(const Vector3& target, float within, bool jump, double timeout = 6);
  // Turns the view until it points at `point` within `degrees`.
  bool LookAt(const Vector3& point, float degrees = 1.f, double timeout = 8);
  // The same for a point that moves (a walking thief), read again each frame.
  bool LookAt(const std::function<Vector3()>& point, float degrees, double timeout);
  // Looks at the object's collider until the grab ray finds it (the cat's interactingObject).
  bool Aim(LoadableObject& object, double timeout = 8);
  // Walks to a spot `reach` metres from the object, on the side nearest to the cat, and aims.
  bool Approach(LoadableObject& object, float reach = 1.1f, double timeout = 60);
  // Turns so that a throw, which the game lifts above the view, flies at `point` from `from`
  // (where the carried object is), allowing for the drop over the distance at `speed`.
  bool AimThrow(const Vector3& from, const Vector3& point, float speed);
  // The same at a moving point, from the carried object as it swings with the view; `degrees`
  // is how close the view must come.
  bool AimThrow(const std::function<Vector3()>& point, float degrees, double timeout = 4);
  // Walks to `object`, aims and presses Grab until the cat carries it; what the cat carried
  // before is dropped on the floor ahead first.
  enum class PickUpResult { Carried, OutOfReach, NotTaken };
  PickUpResult PickUp(LoadableObject& object, double timeout = 60);
  // Aims the carried object at `point` (twice: it swings with the view) and throws it; false when
  // the cat carried nothing or still does.
  bool ThrowAt(const Vector3& point);
  // The speed a throw gives the carried object (0 when nothing is carried).
  float ThrowSpeed() const;
  // Follows a moving point (Doduze) until the cat is within `within` metres of it.
  bool Chase(const std::function<Vector3()>& where, float within, double timeout = 30);

  // A key pressed for one frame and released the next, as the keyboard delivers it.
  void Press(KeyCode key);
  void Interact() { Press(KeyCode::E); }
  void Grab() { Press(KeyCode::G); }  // picks up, or throws what is carried
  void Paw() { Press(KeyCode::F); }
  void Jump() { Press(KeyCode::Space); }
  // A finger down and up at one point of the screen (pixels from the bottom-left corner).
  void Tap(const Vector2& at);
  // The same without a cat (the home screen): the frames pass on `engine`.
  static void Tap(Engine& engine, const Vector2& at);
  // A tap on the middle of a UI object's rectangle, through the UI's hit test.
  static void TapOn(Engine& engine, const GameObject& widget);

  // Where the object's collider sits (its pivot when it has none).
  static Vector3 Centre(const LoadableObject& object);
  // An object of the scene by its path from a root object ("House/Hall/Interactables/Key 01").
  static GameObject* Object(std::string_view path);
  static LoadableObject* Loadable(std::string_view path);

 private:
  void SetStick(float horizontal, float vertical);
  void ReleaseStick();
  // One frame of the finger's drag towards the yaw and pitch that point at `direction`.
  void DragTowards(const Vector3& direction);
  void LiftFinger();
  bool FollowPath(const Vector3& target, float within, double& clock, double until);
  bool Interrupted() const { return interrupt && interrupt(); }

  Engine& engine_;
  Player& cat_;
  MouseLookCam* look_ = nullptr;
  bool fingerDown_ = false;
  Vector2 finger_{0};
  int jiggle_ = 1;
  bool stickHeld_ = false;
};

}  // namespace hc::test
