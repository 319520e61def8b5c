#pragma once

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/FieldsFwd.h"

namespace hc {

// The light of a time of day that the sun alone does not give: the sky behind the windows and the
// light that reaches every surface. The house keeps one object per time of day ("Lighting Day",
// "Lighting Night"), each with its sun and an Ambience; switching one on applies its colours, and
// the one enabled last wins.
class Ambience final : public MonoBehaviour {
 public:
  Color sky{0.55f, 0.68f, 0.80f, 1.f};
  Color ambient{0.38f, 0.38f, 0.42f, 1.f};

  static void Describe(Fields<Ambience>& f);

  void OnEnable() override { Apply(); }
  void Apply() const;
};

}  // namespace hc
