#include "game/Components/House/Ambience.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Fields.h"

namespace hc {

void Ambience::Describe(Fields<Ambience>& f) {
  f.Add("sky", &Ambience::sky).Add("ambient", &Ambience::ambient);
}

void Ambience::Apply() const {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;  // no renderer in this engine: nothing to light
  world->backgroundColor = sky;
  world->ambientLight = ambient;
}

}  // namespace hc
