#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"

namespace hc {

// Sizes its own rectangle to what the elements on its object report (a label growing with its
// text, a list growing with its lines).
class ContentSizeFitter final : public Behaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool controlsSelf() const override { return true; }
  void SetDirty();

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Fit(int axis);
};

}  // namespace hc
