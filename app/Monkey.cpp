#include "app/Monkey.h"

#include <algorithm>
#include <array>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace hc {
namespace {
// What a player presses: moving, jumping, the number row. Escape is left out: it would end the
// run the soak is meant to keep going.
constexpr std::array kKeys = {
    KeyCode::W,       KeyCode::A,         KeyCode::S,         KeyCode::D,          KeyCode::Space,
    KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::E,
    KeyCode::Alpha1,  KeyCode::Alpha2,    KeyCode::Return,    KeyCode::Tab};
}  // namespace

void Monkey::Play(double now, int width, int height) {
  // Fingers already down move on, or lift at the end of their stroke.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    const double t = it->end > it->start ? (now - it->start) / (it->end - it->start) : 1.0;
    const Vector2 p = glm::mix(it->from, it->to, static_cast<float>(std::clamp(t, 0.0, 1.0)));
    InputDevice::TouchMove(it->id, p);
    if (t >= 1.0) {
      InputDevice::TouchEnd(it->id, p);
      it = fingers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (now >= it->until) {
      InputDevice::ReleaseKey(it->key);
      it = keys_.erase(it);
    } else {
      ++it;
    }
  }
  if (now >= nextAction_) {
    Start(now, width, height);
    nextAction_ = now + Between(0.05, 0.6);
  }
}

void Monkey::Start(double now, int width, int height) {
  const int kind = std::uniform_int_distribution<int>(0, 9)(random_);
  const bool thumbFree =
      std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id == 0; });
  if (kind <= 2 && thumbFree && TapAButton()) return;
  if (kind <= 4) {
    if (!thumbFree) return;
    const Vector2 at = Anywhere(width, height);
    InputDevice::MovePointer(at);
    InputDevice::TouchBegin(0, at);
    InputDevice::TouchEnd(0, at);
    return;
  }
  if (kind <= 7) {
    // Finger 0 looks around; finger 1 works the stick on the left while it does.
    const int id = kind == 7 ? 1 : 0;
    if (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
      return;
    Finger f{id, Anywhere(width, height), Anywhere(width, height), now, now + Between(0.1, 1.5)};
    InputDevice::TouchBegin(f.id, f.from);
    fingers_.push_back(f);
    return;
  }
  const KeyCode key = kKeys[std::uniform_int_distribution<size_t>(0, kKeys.size() - 1)(random_)];
  if (std::any_of(keys_.begin(), keys_.end(), [&](const HeldKey& k) { return k.key == key; }))
    return;
  InputDevice::PressKey(key);
  keys_.push_back({key, now + Between(0.02, 1.2)});
}

bool Monkey::TapAButton() {
  std::vector<Button*> buttons = FindObjectsOfType<Button>();
  std::erase_if(buttons, [](Button* b) { return !b->isActiveAndEnabled(); });
  if (buttons.empty()) return false;
  Button* b = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
  auto* rect = b->GetComponent<RectTransform>();
  if (!rect) return false;
  const Rect r = rect->screenRect();
  // Anywhere on the button, edges included, as a hurried thumb would.
  const Vector2 at{static_cast<float>(r.xMin() + Between(0, 1) * (r.xMax() - r.xMin())),
                   static_cast<float>(r.yMin() + Between(0, 1) * (r.yMax() - r.yMin()))};
  InputDevice::MovePointer(at);
  InputDevice::TouchBegin(0, at);
  InputDevice::TouchEnd(0, at);
  return true;
}

Vector2 Monkey::Anywhere(int width, int height) {
  return {static_cast<float>(Between(0, width)), static_cast<float>(Between(0, height))};
}

}  // namespace hc
