#pragma once

namespace hc {

class ComponentCatalogue;

// The house's procedural builders and its lighting, by the names scene files use: "FloorPlan",
// "Stairs", "Ambience".
void RegisterHouseComponents(ComponentCatalogue& catalogue);

}  // namespace hc
