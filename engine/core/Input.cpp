/*
 * Turns queued device events into the input state the game polls. Most InputDevice calls only
 * append to one queue; BeginFrame clears the last frame's edges, applies the queue in order,
 * carries over what must wait, and then derives the pointer, the smoothed axes and the list of
 * touches. Directly set axes and the screen size bypass the queue and take effect at once.
 * Everything but the screen lives in a single static state without locking, so feeding, BeginFrame
 * and reading belong on one thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace hc {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr float kAxisSpeed = 3.f;  // keyboard axes move 3 units a second towards their target
constexpr float kPointerAxisScale = 0.1f;  // "Mouse X/Y": a tenth of the pointer's pixels

enum class EventType {
  KeyDown,
  KeyUp,
  TouchBegin,
  TouchMove,
  TouchEnd,
  TouchCancel,
  Pointer,
  Mouse
};

struct PendingEvent {
  EventType type;
  int code = 0;  // key, finger or mouse button
  Vector2 position{0};
  bool down = false;
};

struct TouchRecord {
  Touch touch;
  int order = 0;  // when it began, to find the primary touch
  bool touchedThisFrame = false;
};

// held and mouseHeld last until a release is applied, while the down and up arrays are edges that
// live for one frame. The map's std::less<> allows lookups by string_view without building a
// string.
struct InputState {
  std::array<bool, kKeys> held{}, down{}, up{};
  std::vector<PendingEvent> queue;
  std::map<std::string, float, std::less<>> setAxes;
  float horizontal = 0, vertical = 0;  // smoothed keyboard axes
  std::vector<TouchRecord> touches;
  std::vector<Touch> touchView;
  int touchOrder = 0;
  Vector2 pointer{0}, lastPointer{0}, pointerDelta{0};
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
};

InputState& S() {
  static InputState s;
  return s;
}

// Keeps the index inside the arrays: any value at or past Count shares the last key's slot.
size_t K(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }

TouchRecord* FindTouch(int finger) {
  for (auto& t : S().touches)
    if (t.touch.fingerId == finger) return &t;
  return nullptr;
}

// The oldest touch wins, and one that ended this frame still counts, so its release can be read as
// button 0 going up. If fingers 1 and 2 are down and finger 1 lifts, it stays primary for that
// frame; on the next, finger 2 takes over as held, without a new button-down.
const TouchRecord* Primary() {
  const TouchRecord* best = nullptr;
  for (auto& t : S().touches) {
    bool over = t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    if (over && !t.touchedThisFrame) continue;
    if (!best || t.order < best->order) best = &t;
  }
  return best;
}

// Two keys for the same direction count once and opposite directions cancel: D with the right
// arrow gives 1, D with A gives 0.
float KeyAxis(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
  auto& s = S();
  float v = 0;
  if (s.held[K(plusA)] || s.held[K(plusB)]) v += 1;
  if (s.held[K(minusA)] || s.held[K(minusB)]) v -= 1;
  return v;
}

float Smooth(float current, float target, float dt) {
  // Reversing direction snaps through zero, as players expect from keyboard movement.
  if (target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
  float step = kAxisSpeed * dt;
  // Lands exactly on the target instead of overshooting. With dt 0.1 the step is 0.3, so a held
  // key gives 0.3, 0.6, 0.9, then 1. Reversing from 0.9 gives -0.3 in the next frame, while
  // letting go falls back by 0.3 a frame.
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

// An empty result means the axis is not set, which differs from set to 0: a stick resting at 0
// still overrides the keys.
std::optional<float> SetAxis(std::string_view name) {
  auto& s = S();
  auto it = s.setAxes.find(name);
  if (it == s.setAxes.end()) return std::nullopt;
  return it->second;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
  if (auto v = SetAxis(name)) return *v;
  auto& s = S();
  if (name == "Horizontal") return s.horizontal;
  if (name == "Vertical") return s.vertical;
  if (name == "Mouse X") return s.pointerDelta.x * kPointerAxisScale;
  if (name == "Mouse Y") return s.pointerDelta.y * kPointerAxisScale;
  return 0.f;
}

float Input::GetAxisRaw(std::string_view name) {
  // A directly set axis is reduced to its sign, so 0.2 reads as 1. Pointer axes that are not set
  // fall through to GetAxis and keep their size.
  if (auto v = SetAxis(name)) return *v > 0 ? 1.f : (*v < 0 ? -1.f : 0.f);
  if (name == "Horizontal")
    return KeyAxis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
  if (name == "Vertical")
    return KeyAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
  return GetAxis(name);
}

bool Input::GetKey(KeyCode key) { return S().held[K(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[K(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[K(key)]; }

bool Input::GetMouseButton(int button) {
  if (button == 0) {
    const TouchRecord* p = Primary();
    return p && p->touch.phase != TouchPhase::Ended && p->touch.phase != TouchPhase::Canceled;
  }
  return button > 0 && button < 3 && S().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
  if (button == 0) {
    const TouchRecord* p = Primary();
    return p && p->touch.phase == TouchPhase::Began;
  }
  return button > 0 && button < 3 && S().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  if (button == 0) {
    const TouchRecord* p = Primary();
    return p && (p->touch.phase == TouchPhase::Ended || p->touch.phase == TouchPhase::Canceled);
  }
  return button > 0 && button < 3 && S().mouseUp[button];
}

Vector3 Input::mousePosition() { return Vector3(S().pointer, 0.f); }

int Input::touchCount() { return static_cast<int>(S().touchView.size()); }
Touch Input::GetTouch(int index) {
  auto& v = S().touchView;
  // An index out of range gives a default Touch, whose phase is Began, so check touchCount first.
  if (index < 0 || index >= static_cast<int>(v.size())) return {};
  return v[index];
}
const std::vector<Touch>& Input::touches() { return S().touchView; }

// ---- devices ----

void InputDevice::PressKey(KeyCode key) {
  S().queue.push_back({EventType::KeyDown, static_cast<int>(key)});
}
void InputDevice::ReleaseKey(KeyCode key) {
  S().queue.push_back({EventType::KeyUp, static_cast<int>(key)});
}
void InputDevice::SetAxis(std::string_view name, float value) {
  S().setAxes[std::string(name)] = std::clamp(value, -1.f, 1.f);
}
void InputDevice::ClearAxis(std::string_view name) {
  auto& a = S().setAxes;
  if (auto it = a.find(name); it != a.end()) a.erase(it);
}
void InputDevice::MovePointer(Vector2 p) { S().queue.push_back({EventType::Pointer, 0, p}); }
void InputDevice::TouchBegin(int f, Vector2 p) {
  S().queue.push_back({EventType::TouchBegin, f, p});
}
void InputDevice::TouchMove(int f, Vector2 p) { S().queue.push_back({EventType::TouchMove, f, p}); }
void InputDevice::TouchEnd(int f, Vector2 p) { S().queue.push_back({EventType::TouchEnd, f, p}); }
void InputDevice::TouchCancel(int f) { S().queue.push_back({EventType::TouchCancel, f}); }
void InputDevice::MouseButton(int button, bool down) {
  S().queue.push_back({EventType::Mouse, button, {0, 0}, down});
}
void InputDevice::SetScreen(int width, int height, float dpi) {
  Screen::width = std::max(1, width);
  Screen::height = std::max(1, height);
  Screen::dpi = dpi > 0 ? dpi : 96.f;
}
// Also drops waiting events and directly set axes; Screen keeps its values.
void InputDevice::Reset() { S() = InputState{}; }

void InputDevice::BeginFrame(float dt) {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  // Touches that ended last frame are gone; the rest are stationary until an event says otherwise.
  std::erase_if(s.touches, [](const TouchRecord& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {0, 0};
    t.touchedThisFrame = false;
  }
  bool pointerSet = false;

  // Apply queued events in order; one change per key or finger per frame, the rest wait.
  std::vector<PendingEvent> later;
  std::vector<int> keysTouched, fingersTouched;
  auto seen = [](std::vector<int>& v, int code) {
    if (std::find(v.begin(), v.end(), code) != v.end()) return true;
    v.push_back(code);
    return false;
  };
  for (auto& e : s.queue) {
    // Once one event waits, all later ones except pointer moves wait too. For A down, A up, B
    // down, this frame applies only A down; the next applies A up and B down together.
    if (!later.empty() && e.type != EventType::Pointer) {
      later.push_back(e);  // keep order behind an event that already waits
      continue;
    }
    switch (e.type) {
      case EventType::KeyDown:
      case EventType::KeyUp: {
        size_t k = std::min(static_cast<size_t>(e.code), kKeys - 1);
        if (seen(keysTouched, e.code)) {
          later.push_back(e);
          break;
        }
        bool down = e.type == EventType::KeyDown;
        // A repeated press of a held key raises no new edge, though it has already used up that
        // key's one change for this frame.
        if (s.held[k] == down) break;
        s.held[k] = down;
        (down ? s.down : s.up)[k] = true;
        break;
      }
      case EventType::Mouse: {
        if (e.code <= 0 || e.code >= 3) break;
        // Buttons share the list with keys; the offset makes them 1001 and 1002, clear of every
        // KeyCode value.
        if (seen(keysTouched, 1000 + e.code)) {
          later.push_back(e);
          break;
        }
        if (s.mouseHeld[e.code] == e.down) break;
        s.mouseHeld[e.code] = e.down;
        (e.down ? s.mouseDown : s.mouseUp)[e.code] = true;
        break;
      }
      case EventType::Pointer:
        s.pointer = e.position;
        pointerSet = true;
        break;
      case EventType::TouchBegin:
      case EventType::TouchMove:
      case EventType::TouchEnd:
      case EventType::TouchCancel: {
        TouchRecord* t = FindTouch(e.code);
        bool begins = e.type == EventType::TouchBegin;
        // A move only adds to the frame's motion; a begin or end is the one phase change.
        if (e.type != EventType::TouchMove && seen(fingersTouched, e.code)) {
          // A tap whose begin and end arrive together is spread over two frames: this one shows
          // Began, the next Ended.
          later.push_back(e);
          break;
        }
        if (begins) {
          if (t) break;  // already down
          TouchRecord r;
          r.touch.fingerId = e.code;
          r.touch.position = e.position;
          r.touch.phase = TouchPhase::Began;
          r.order = ++s.touchOrder;
          r.touchedThisFrame = true;
          s.touches.push_back(r);
          break;
        }
        if (!t) break;  // an end or move for a finger that is not down
        if (e.type == EventType::TouchCancel) {
          t->touch.phase = TouchPhase::Canceled;
        } else {
          // Summed because several moves can arrive in one frame: from x 10 to 12 and then 15 adds
          // 2 and 3, giving 5.
          t->touch.deltaPosition += e.position - t->touch.position;
          t->touch.position = e.position;
          if (e.type == EventType::TouchEnd) {
            t->touch.phase = TouchPhase::Ended;
            seen(fingersTouched, e.code);
          } else if (t->touch.phase == TouchPhase::Stationary) {
            // Only a stationary touch becomes Moved, so a finger that went down and moved in the
            // same frame still reports Began.
            t->touch.phase = TouchPhase::Moved;
          }
        }
        t->touchedThisFrame = true;
        break;
      }
    }
  }
  // Waiting events stay at the front, so those queued before the next frame are applied after
  // them.
  s.queue = std::move(later);

  // The pointer follows the primary touch.
  if (const TouchRecord* p = Primary()) {
    s.pointer = p->touch.position;
    pointerSet = true;
  }
  s.pointerDelta = pointerSet ? s.pointer - s.lastPointer : Vector2(0);
  s.lastPointer = s.pointer;

  // The smoothed value keeps following the raw one even while a device sets the axis, so after
  // ClearAxis GetAxis continues from wherever it has got to.
  s.horizontal = Smooth(s.horizontal, Input::GetAxisRaw("Horizontal"), dt);
  s.vertical = Smooth(s.vertical, Input::GetAxisRaw("Vertical"), dt);

  // Copied once at the end, so touches ended in this frame are still listed and the list stays the
  // same until the next BeginFrame or Reset.
  s.touchView.clear();
  for (auto& t : s.touches) s.touchView.push_back(t.touch);
}

}  // namespace hc
