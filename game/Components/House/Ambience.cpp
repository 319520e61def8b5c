#include "game/Components/House/Ambience.h"

#include "engine/render/RenderWorld.h"

namespace hc {

void Ambience::Apply() const {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;  // no renderer in this engine: nothing to light
  world->backgroundColor = sky;
  world->ambientLight = ambient;
}

}  // namespace hc
