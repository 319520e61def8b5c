/*
 * Works out how many screen pixels one canvas unit covers and places the canvas's Transform to
 * match. ApplyScreen turns that factor and the rectangle's pivot into position, rotation and
 * scale, while canvasSize divides the screen by the same factor, so size times scale gives the
 * screen again. Awake adds the rectangle that ApplyScreen needs, and OnEnable registers the canvas
 * with the UI system.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hc {

float Canvas::scaleFactor() const {
  // One flag serves both messages, so once a canvas has reported a bad setting it reports no
  // other. The flag is mutable because this getter is const.
  auto fallback = [this](const char* what) {
    if (!warned_) {
      Log::Error("Canvas '", gameObject()->name, "': ", what, "; drawing at scale 1");
      warned_ = true;
    }
    return 1.f;
  };
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused together with zero and negative values.
    if (!(constantScaleFactor > 0) || !std::isfinite(constantScaleFactor))
      return fallback("constantScaleFactor must be above 0");
    return constantScaleFactor;
  }
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) ||
      !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y))
    return fallback("referenceResolution must be above 0 on both axes");
  const float byWidth = static_cast<float>(Screen::width) / referenceResolution.x;
  const float byHeight = static_cast<float>(Screen::height) / referenceResolution.y;
  // Expand scales by the tighter axis, so the whole reference fits and the other axis has room
  // to spare: widgets laid out apart at the reference stay apart on any screen shape.
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
  float match = std::isfinite(matchWidthOrHeight) ? Mathf::Clamp01(matchWidthOrHeight) : 0.f;
  // Averaging logarithms makes doubling and halving cancel out. A 3840x540 screen against a
  // 1920x1080 reference gives factors 2 and 0.5, logs 1 and -1, and at match 0.5 a scale of 2^0 =
  // 1; a plain average would give 1.25.
  float logWidth = std::log2(byWidth);
  float logHeight = std::log2(byHeight);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::canvasSize() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

Canvas* Canvas::Of(const GameObject& g) { return detail::ExactComponent<Canvas>(g); }

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(*gameObject()); }

// Looks at the direct parent only: under a plain object without a rectangle the canvas counts as a
// root, whatever lies further up.
bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  return !p || !RectTransform::Of(*p->gameObject());
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  UiSystem::Get().Register(this);
  // Placed at once, so code that moves UI by world position before the first frame sees pixels.
  if (isRootCanvas()) ApplyScreen();
}
void Canvas::OnDisable() { UiSystem::Get().Unregister(this); }

void Canvas::ApplyScreen() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Transform* t = transform();
  float s = scaleFactor();
  Vector2 pivot = rt->pivot();
  // The Transform sits at the pivot, so a centred pivot on a 1920x1080 screen goes to (960, 540)
  // and the rectangle's lower left corner falls on pixel (0, 0).
  Vector3 want(pivot.x * static_cast<float>(Screen::width),
               pivot.y * static_cast<float>(Screen::height), 0);
  // Written only when it moved, so the pose version stays put on quiet frames.
  auto nearly = [](const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-4f)));
  };
  if (!nearly(t->position(), want)) t->SetPosition(want);
  if (Quat::Angle(t->rotation(), Quat::identity) > 1e-3f) t->SetRotation(Quat::identity);
  // Divides out the parent's scale so the world scale ends as s, s, 1: with s = 2 under a parent
  // scaled by 4, the local scale is 0.5. A parent axis close to zero is left out of the division.
  Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1);
  auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
  Vector3 scale(div(s, parentScale.x), div(s, parentScale.y), div(1.f, parentScale.z));
  if (!nearly(t->localScale(), scale)) t->SetLocalScale(scale);
}

void Canvas::Describe(Fields<Canvas>& f) {
  f.Add("scaleMode", &Canvas::scaleMode)
      .Add("referenceResolution", &Canvas::referenceResolution)
      .Min(1)  // pixels, on both axes
      .Add("screenMatchMode", &Canvas::screenMatchMode)
      .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Range(0, 1)
      .Add("constantScaleFactor", &Canvas::constantScaleFactor)
      .Add("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace hc
