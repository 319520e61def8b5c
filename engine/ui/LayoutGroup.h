#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Rect.h"

namespace hc {

class RectTransform;

// Places the active children of its object in a column (vertical) or a row (horizontal), in
// sibling order, with padding around and spacing between them. Along the flow a controlled
// child gets its preferred size (shrunk towards its min size when space is short, grown by its
// flexible share when there is room); across the flow it fills the inner width or height when
// forced to expand, else its preferred size, placed by childAlignment. An uncontrolled child keeps
// its size and is only moved. The defaults suit a list of lines: children are controlled, and
// stretched across the flow but not along it.
//
// The settings are plain fields read at the next layout pass: after changing them at run time
// call SetDirty (or LayoutRebuilder::ForceRebuildLayoutImmediate).
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<LayoutGroup>& f);
  RectOffset padding;
  float spacing = 0.f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth;
  bool childForceExpandHeight;
  // Places the children last sibling first.
  bool reverseArrangement = false;

  void SetDirty();

  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

 protected:
  explicit LayoutGroup(bool vertical)
      : childForceExpandWidth(vertical), childForceExpandHeight(!vertical), vertical_(vertical) {}
  LayoutGroup(const LayoutGroup&) = default;
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  std::vector<RectTransform*> Children() const;
  ChildSizes SizesOf(RectTransform& child, int axis) const;
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);
  // Where content `required` long (padding excluded) starts on the axis, by alignment.
  float StartOffset(int axis, float required) const;
  float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
  float PaddingTotal(int axis) const {
    return axis == 0 ? padding.horizontal() : padding.vertical();
  }

  bool vertical_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<VerticalLayoutGroup>& f);
  VerticalLayoutGroup() : LayoutGroup(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<HorizontalLayoutGroup>& f);
  HorizontalLayoutGroup() : LayoutGroup(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

}  // namespace hc
