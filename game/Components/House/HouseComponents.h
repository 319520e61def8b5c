#pragma once

namespace hc {

class ComponentCatalogue;

// The house's procedural builders, its lighting and its viewpoints, by the names scene files use:
// "FloorPlan", "Stairs", "Ambience", "Viewpoint".
void RegisterHouseComponents(ComponentCatalogue& catalogue);

}  // namespace hc
