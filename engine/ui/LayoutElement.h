#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class RectTransform;

// What a UI object tells the layouts around it about its size. Values below 0 mean "no opinion".
// Sizes are computed in two passes, widths first, because a wrapped text's height depends on the
// width it was given; CalculateLayoutInput* runs children before parents.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among the elements on one object the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles: a layout group places its children, a size fitter sizes its
// own object. SetLayout* runs parents before children.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers of their own rectangle run before those that place children on the same object.
  virtual bool controlsSelf() const { return false; }
};

// Overrides the sizes the other elements on its object report, or takes it out of layouts.
class LayoutElement final : public Behaviour, public ILayoutElement {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<LayoutElement>& f);
  bool ignoreLayout = false;
  // (width, height); a component below 0 leaves that value to the object's other elements.
  Vector2 minSize{-1};
  Vector2 preferredSize{-1};
  Vector2 flexibleSize{-1};
  int priority = 1;

  float minWidth() const override { return minSize.x; }
  float preferredWidth() const override { return preferredSize.x; }
  float flexibleWidth() const override { return flexibleSize.x; }
  float minHeight() const override { return minSize.y; }
  float preferredHeight() const override { return preferredSize.y; }
  float flexibleHeight() const override { return flexibleSize.y; }
  int layoutPriority() const override { return priority; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// What a layout sees of one object: (width, height) of each kind of size.
struct LayoutSizes {
  Vector2 min{0};
  Vector2 preferred{0};  // never below min
  Vector2 flexible{0};
};

// The sizes a layout sees for an object, combined over its live elements. Axis 0 is horizontal.
namespace LayoutUtility {
LayoutSizes GetSizes(const RectTransform& rect);
float GetMinSize(const RectTransform& rect, int axis);
// Never below the min size.
float GetPreferredSize(const RectTransform& rect, int axis);
// Whether the object is left out of its parent's layout (inactive, or a LayoutElement says so).
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace hc
