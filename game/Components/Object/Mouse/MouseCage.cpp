/*
 * Registers the animator that the cage's open flag drives.
 */
#include "game/Components/Object/Mouse/MouseCage.h"

#include "engine/data/Fields.h"

namespace hc {

void MouseCage::Describe(Fields<MouseCage>& f) { f.Add("animator", &MouseCage::animator); }

}  // namespace hc
