#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The first-quest overlay that tells a new player how to walk and look. It goes away once the
// player has done both for a moment, or when the first main-quest card completes, whichever
// comes first; it counts only while the cat is under control.
class TutorialOverlay : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<TutorialOverlay>& f);
  float walkSeconds = 0.5f;  // game seconds of walking that show the stick was found
  float lookSeconds = 0.3f;  // game seconds of dragging the view

  float walked() const { return walked_; }
  float looked() const { return looked_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float walked_ = 0.f;
  float looked_ = 0.f;
};

}  // namespace hc
