/*
 * Resizes an object's rectangle to its minimum or preferred size, each axis by its own mode.
 * SetDirty only marks the rectangle for a layout rebuild; the size is written in Fit, which the
 * layout controller setters call with 0 for horizontal and 1 for vertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace hc {

void ContentSizeFitter::SetDirty() {
  if (RectTransform* rt = RectTransform::Of(*gameObject()))
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = RectTransform::Of(*gameObject());
  // An unconstrained axis returns before any write, so it keeps whatever size it already has.
  if (!rt || mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                        : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(
      axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
  f.Add("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Add("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace hc
