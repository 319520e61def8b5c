/*
 * Exposes the night-mode flag to scene files under its field name.
 */
#include "game/Components/SceneDataPass.h"

#include "engine/data/Fields.h"

namespace hc {

void SceneDataPass::Describe(Fields<SceneDataPass>& f) {
  f.Add("IsPlayZudeRuzevMode", &SceneDataPass::IsPlayZudeRuzevMode);
}

}  // namespace hc
