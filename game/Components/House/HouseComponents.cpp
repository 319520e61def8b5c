/*
 * Enters the house component types in the catalogue under the names scene files use, so changing a
 * string here breaks files that hold it.
 */
#include "game/Components/House/HouseComponents.h"

#include "engine/data/ComponentCatalogue.h"
#include "game/Components/House/Ambience.h"
#include "game/Components/House/FloorPlan.h"
#include "game/Components/House/Stairs.h"
#include "game/Components/House/Viewpoint.h"

namespace hc {

void RegisterHouseComponents(ComponentCatalogue& c) {
  c.Register<FloorPlan>("FloorPlan");
  c.Register<Stairs>("Stairs");
  c.Register<Ambience>("Ambience");
  c.Register<Viewpoint>("Viewpoint");
}

}  // namespace hc
