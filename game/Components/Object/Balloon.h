#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

class MeshRenderer;
class ParticleSystem;

// A balloon the cat's paw pops: it bursts with a pop, counts for the balloon quests and is gone a
// second later, once its burst has played.
class Balloon : public MonoBehaviour {
 public:
  static constexpr float kBurstSeconds = 1.f;  // game time the burst shows before the balloon goes

  Ref<MeshRenderer> meshRenderer;  // the balloon's look; the one on this object when left unset
  Ref<ParticleSystem> breakEffect;

  static void Describe(Fields<Balloon>& f);

  // Pops the balloon; a popped balloon ignores further pushes.
  void Break();
  bool broken() const { return broken_; }

 private:
  Routine IEDisappear();
  bool broken_ = false;
};

}  // namespace hc
