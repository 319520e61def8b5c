/*
 * Keeps an enabled graphic listed in its rectangle's graphics_, and marks the layout for a rebuild
 * when it is enabled or disabled. Awake supplies the rectangle that this listing needs.
 */
#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace hc {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(*gameObject()); }

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

void Graphic::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
  if (RectTransform* rt = rectTransform()) {
    rt->graphics_.push_back(this);
    registeredWith_ = rt;
  }
  SetLayoutDirty();
}

void Graphic::OnDisable() {
  // Goes through the remembered rectangle instead of looking it up again, so the graphic leaves
  // the very list it joined.
  if (RectTransform* rt = registeredWith_.Get()) std::erase(rt->graphics_, this);
  registeredWith_ = nullptr;
  SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::Describe(Fields<Graphic>& f) {
  f.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace hc
