#pragma once

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/LayoutElement.h"

namespace hc {

// Sizes its own rectangle to what the elements on its object report (a label growing with its
// text, a list growing with its lines).
class ContentSizeFitter final : public Behaviour, public ILayoutController {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<ContentSizeFitter>& f);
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

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
  static constexpr const char* name = "FitMode";
  static constexpr EnumEntry<ContentSizeFitter::FitMode> table[] = {
      {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
      {ContentSizeFitter::FitMode::MinSize, "MinSize"},
      {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}};
};

}  // namespace hc
