/*
 * Turns a world target into a marker position in screen pixels. Follow projects the target, Place
 * clamps the point to the margins and decides whether the target counts as visible, and
 * SetVisibleMode fills in the distance or turns the arrow before switching between the two looks.
 * Place must move the marker first, because the arrow's direction is measured from the marker's
 * position.
 */
#include "game/Components/UI/Prism.h"

#include <cmath>

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/Components/GameManager.h"

namespace hc {

void Prism::Follow() {
  Transform* target = followTransform.Get();
  Camera* camera = Camera::main();
  if (!target || !camera) return;
  Place(camera->WorldToScreenPoint(target->position()));
}

void Prism::Place(const Vector3& screen) {
  const float width = static_cast<float>(Screen::width);
  const float height = static_cast<float>(Screen::height);
  bool clamped = false;
  // Either axis can set the shared flag. On a 1920 pixel width, 1900 becomes 1720 and counts as
  // clamped, while exactly 1720 passes unchanged and does not.
  auto clamp = [&clamped](float value, float size) {
    if (value > size - kMargin) {
      clamped = true;
      return size - kMargin;
    }
    if (value < kMargin) {
      clamped = true;
      return kMargin;
    }
    return value;
  };
  float x = clamp(screen.x, width);
  float y = clamp(screen.y, height);
  // Behind the camera the projection is mirrored: the arrow goes to the bottom margin.
  if (screen.z <= 0.f) y = kMargin;
  targetPos = Vector2(x, y);
  transform()->SetPosition(Vector3(x, y, 0.f));
  SetVisibleMode(screen.z > 0.f && !clamped, screen);
}

void Prism::SetVisibleMode(bool visible, const Vector3& screenPos) {
  if (visible) {
    if (Text* text = visiblePrismDistanceText.Get()) {
      const GameManager* game = GameManager::InstanceIfExists();
      const Player* cat = game ? game->player.Get() : nullptr;
      if (cat && followTransform) {
        const float metres =
            glm::length(followTransform->position() - cat->transform()->position());
        // The cast drops the fraction, so 12.9 shows as "12m". Without a cat or a target the last
        // text stays.
        text->SetText(std::to_string(static_cast<long>(metres)) + "m");
      }
    }
  } else if (Transform* arrow = nonVisiblePrismDirection.Get()) {
    const Vector3 from = transform()->position();
    const Vector2 towards(screenPos.x - from.x, screenPos.y - from.y);
    float angle = 0.f;
    // A zero vector cannot be normalized, so a marker exactly on the projected point keeps angle
    // 0. The clamp keeps rounding just past 1 from making acos return NaN.
    if (glm::length(towards) > 0.f)
      angle = std::acos(std::clamp(glm::normalize(towards).x, -1.f, 1.f)) * Mathf::Rad2Deg;
    arrow->SetLocalEulerAngles(Vector3(0.f, 0.f, 180.f - angle));
  }
  if (GameObject* g = visiblePrism.Get()) g->SetActive(visible);
  if (GameObject* g = nonVisiblePrism.Get()) g->SetActive(!visible);
}

void Prism::Describe(Fields<Prism>& f) {
  f.Add("nonVisiblePrism", &Prism::nonVisiblePrism)
      .Add("nonVisiblePrismDirection", &Prism::nonVisiblePrismDirection)
      .Add("visiblePrism", &Prism::visiblePrism)
      .Add("visiblePrismDistanceText", &Prism::visiblePrismDistanceText)
      .Add("followTransform", &Prism::followTransform)
      .Add("targetPos", &Prism::targetPos);
}

}  // namespace hc
