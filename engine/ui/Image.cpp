/*
 * Answers how much of an image is drawn and how large its sprite is. Sizes are looked up in the
 * sprite library by name on each call, so layout follows a changed name when it next asks, while
 * the rectangle itself changes only through SetNativeSize.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hc {

float Image::fill() const {
  if (type != Type::Filled) return 1.f;
  // NaN needs its own test because clamping by comparison can let it through; otherwise 1.3 reads
  // as 1 and -0.2 as 0.
  return std::isnan(fillAmount) ? 0.f : Mathf::Clamp01(fillAmount);
}

void Image::SetNativeSize() {
  const Sprite* s = UiSystem::Get().sprites().Find(sprite);
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(s->width));
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(s->height));
}

float Image::preferredWidth() const {
  // An empty name skips the lookup; like an unknown sprite, it asks the layout for no room.
  const Sprite* s = sprite.empty() ? nullptr : UiSystem::Get().sprites().Find(sprite);
  return s ? static_cast<float>(s->width) : 0.f;
}

float Image::preferredHeight() const {
  const Sprite* s = sprite.empty() ? nullptr : UiSystem::Get().sprites().Find(sprite);
  return s ? static_cast<float>(s->height) : 0.f;
}

void Image::Describe(Fields<Image>& f) {
  f.Inherit(&Graphic::Describe)
      .Asset("sprite", &Image::sprite, AssetKind::Sprite)
      .Add("type", &Image::type)
      .Add("fillMethod", &Image::fillMethod)
      .Add("fillOrigin", &Image::fillOrigin)
      .Add("fillClockwise", &Image::fillClockwise)
      .Add("fillAmount", &Image::fillAmount)
      .Add("preserveAspect", &Image::preserveAspect);
}

}  // namespace hc
