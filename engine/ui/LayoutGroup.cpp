/*
 * Measures and places the children of a row or column, one axis at a time. CalcAlongAxis adds up
 * what the children ask for and stores the totals per axis; SetChildrenAlongAxis later compares
 * those totals with the group's actual rectangle and hands out positions and sizes. The measuring
 * pass for an axis must therefore have run before the placing pass for it. Both passes go through
 * Children and SizesOf, so they agree on which children count and what each one wants.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace hc {

void LayoutGroup::SetDirty() {
  if (RectTransform* rt = RectTransform::Of(*gameObject()))
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Builds the list anew on each call from direct children only. Reversing it here is enough to flip
// the arrangement, since placing follows the order of this list.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* g = t->GetChild(i)->gameObject();
    if (!g->activeInHierarchy()) continue;
    RectTransform* rt = RectTransform::Of(*g);
    if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  if (reverseArrangement) std::reverse(out.begin(), out.end());
  return out;
}

LayoutGroup::ChildSizes LayoutGroup::SizesOf(RectTransform& child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  ChildSizes s{};
  if (control) {
    LayoutSizes all = LayoutUtility::GetSizes(child);
    s.min = all.min[axis];
    s.preferred = all.preferred[axis];
    s.flexible = all.flexible[axis];
  } else {
    // An uncontrolled child keeps its own size; the layout only reserves room for it.
    s.min = s.preferred = child.sizeDelta()[axis];
    s.flexible = 0;
  }
  // Applies to uncontrolled children too: their slot may then grow, while the child keeps its size
  // and is aligned inside the slot.
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void LayoutGroup::CalcAlongAxis(int axis) {
  float pad = PaddingTotal(axis);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // True when the axis runs across the flow: for a column that is axis 0, for a row axis 1. Across
  // the flow the largest child decides the total; along it the children add up.
  bool across = vertical_ != (axis == 1);
  std::vector<RectTransform*> kids = Children();
  for (RectTransform* child : kids) {
    ChildSizes s = SizesOf(*child, axis);
    if (across) {
      totalMin = std::max(totalMin, s.min + pad);
      totalPreferred = std::max(totalPreferred, s.preferred + pad);
      totalFlexible = std::max(totalFlexible, s.flexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop adds a spacing after each child, one more than there are gaps. Three children of 20
  // with spacing 5 and a total padding of 10 reach 85, and taking one spacing off gives 80. An
  // empty group has nothing to take back and reports its padding alone.
  if (!across && !kids.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = std::max(totalMin, totalPreferred);
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::StartOffset(int axis, float required) const {
  RectTransform* rt = RectTransform::Of(*gameObject());
  float available = rt ? rt->rect().size()[axis] : 0.f;
  // With 100 available, 10 of padding on each side and content of 40, the surplus is 40, so
  // centred content starts at 10 + 20 = 30. The surplus may be negative; centred content then
  // spills over both ends equally.
  float surplus = available - (required + PaddingTotal(axis));
  return PaddingStart(axis) + surplus * AlignmentFraction(childAlignment, axis);
}

namespace {
// Pins a child to the top-left of its parent along one axis, `pos` in from the edge.
void Place(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}
}  // namespace

void LayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* rt = RectTransform::Of(*gameObject());
  if (!rt) return;
  float size = rt->rect().size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float align = AlignmentFraction(childAlignment, axis);
  bool across = vertical_ != (axis == 1);
  std::vector<RectTransform*> kids = Children();

  if (across) {
    float inner = size - PaddingTotal(axis);
    for (RectTransform* child : kids) {
      ChildSizes s = SizesOf(*child, axis);
      // A flexible child fills the inner size and others stop at their preferred size, but the min
      // size wins over both. With an inner size of 80, a preferred size of 50 gives 50, or 80 when
      // flexible, while a min size of 90 gives 90 and overflows.
      float space = std::max(s.min, std::min(inner, s.flexible > 0 ? size : s.preferred));
      float start = StartOffset(axis, space);
      if (control) {
        Place(*child, axis, start, space);
      } else {
        float own = child->sizeDelta()[axis];
        Place(*child, axis, start + (space - own) * align, own);
      }
    }
    return;
  }

  float pos = PaddingStart(axis);
  // The stored total already includes padding and spacing, so it compares directly with the full
  // size of the rectangle.
  float surplus = size - totalPreferred_[axis];
  float perFlexible = 0;
  if (surplus > 0) {
    // With no flexible child the whole block is moved by the alignment; padding is taken off
    // because StartOffset adds it again. Otherwise the flexible children use up the surplus: 60
    // spare over weights 1 and 2 is 20 per unit, so they grow by 20 and 40.
    if (totalFlexible_[axis] == 0)
      pos = StartOffset(axis, totalPreferred_[axis] - PaddingTotal(axis));
    else
      perFlexible = surplus / totalFlexible_[axis];
  }
  // Short of room, every child shrinks from its preferred towards its min size by the same share.
  float towardsPreferred = 1;
  // Equal totals would divide by zero, and there is nothing to shrink then. With a min total of
  // 100, a preferred total of 200 and a size of 150 the share is 0.5, so a child ranging from 20
  // to 60 gets 40. Below the min total the share stays 0 and the children overflow.
  if (totalMin_[axis] != totalPreferred_[axis])
    towardsPreferred =
        Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  for (RectTransform* child : kids) {
    ChildSizes s = SizesOf(*child, axis);
    // The shrink and grow terms don't act together: perFlexible is above 0 only when there is a
    // surplus, and the share is then 1.
    float childSize = s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
    if (control) {
      Place(*child, axis, pos, childSize);
    } else {
      float own = child->sizeDelta()[axis];
      Place(*child, axis, pos + (childSize - own) * align, own);
    }
    // Advances by the slot rather than the child's own size, so an uncontrolled child in a
    // stretched slot keeps the extra room around it.
    pos += childSize + spacing;
  }
}

void RectOffset::Describe(Fields<RectOffset>& f) {
  f.Add("left", &RectOffset::left)
      .Add("right", &RectOffset::right)
      .Add("top", &RectOffset::top)
      .Add("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
  f.Add("padding", &LayoutGroup::padding)
      .Add("spacing", &LayoutGroup::spacing)
      .Add("childAlignment", &LayoutGroup::childAlignment)
      .Add("childControlWidth", &LayoutGroup::childControlWidth)
      .Add("childControlHeight", &LayoutGroup::childControlHeight)
      .Add("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
      .Add("childForceExpandHeight", &LayoutGroup::childForceExpandHeight)
      .Add("reverseArrangement", &LayoutGroup::reverseArrangement);
}

void VerticalLayoutGroup::Describe(Fields<VerticalLayoutGroup>& f) {
  f.Inherit(&LayoutGroup::Describe);
}

void HorizontalLayoutGroup::Describe(Fields<HorizontalLayoutGroup>& f) {
  f.Inherit(&LayoutGroup::Describe);
}

void LayoutElement::Describe(Fields<LayoutElement>& f) {
  f.Add("ignoreLayout", &LayoutElement::ignoreLayout)
      .Add("minSize", &LayoutElement::minSize)
      .Add("preferredSize", &LayoutElement::preferredSize)
      .Add("flexibleSize", &LayoutElement::flexibleSize)
      .Add("priority", &LayoutElement::priority);
}

}  // namespace hc
