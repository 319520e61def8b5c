#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/Material.h"

namespace hc {

class Transform;

// A gap in a wall: a door (from the floor up) or a window (from its sill up). `at` is the
// distance of its middle from the wall's start, metres along the wall.
struct WallOpening {
  float at = 0;
  float width = 0.9f;
  float bottom = 0;     // 0 for a door, the sill height for a window
  float height = 2.1f;  // clear height of the gap
  bool glass = false;   // a pane fills the gap (windows): solid, so nothing leaves the house

  static void Describe(Fields<WallOpening>& f);
};

// A straight wall on the floor plan, from one point to another in the plan's own x, z metres.
struct WallSegment {
  Vector2 from{0};
  Vector2 to{1, 0};
  std::vector<WallOpening> openings;
  MaterialPtr material;  // the plan's wall material when empty

  static void Describe(Fields<WallSegment>& f);
};

// A floor rectangle (x, z from min to max); its top is at the plan's level. Walkable floors are
// ground for the navigation mesh.
struct FloorSlab {
  std::string name;
  Vector2 min{0};
  Vector2 max{1};
  MaterialPtr material;  // the plan's floor material when empty
  bool walkable = true;

  static void Describe(Fields<FloorSlab>& f);
};

// One storey of the house built from its floor plan: floor slabs and walls with their door and
// window openings, each part a box with a collider (walls block, floors are walked on). The plan's
// origin is the storey's floor level; walls stand from there `height` metres up.
//
// The parts are made on Awake under a child named "Built" (kept when the plan is cloned, so a
// copy does not build twice).
class FloorPlan final : public MonoBehaviour {
 public:
  float height = 2.6f;          // walls, floor top to ceiling
  float thickness = 0.15f;      // walls
  float slabThickness = 0.2f;   // floors, hanging below the plan's level
  float paneThickness = 0.02f;  // window glass
  // Off for an upper storey, so its floor does not shade the rooms below from the sun as a lid.
  bool floorShadows = true;
  MaterialPtr wallMaterial;
  MaterialPtr floorMaterial;
  MaterialPtr glassMaterial;
  MaterialPtr sillMaterial;  // the board under a window, and the lintels' underside
  // The plaster under an upper storey's floors: the ceiling of the rooms below. Without it the
  // rooms below look up at the underside of the carpet or boards.
  MaterialPtr ceilingMaterial;
  std::vector<WallSegment> walls;
  std::vector<FloorSlab> floors;

  static void Describe(Fields<FloorPlan>& f);

  void Awake() override;
  // Makes the parts now (Awake does this once); false, with an error line, when a wall's data is
  // unusable and that wall was left out or cut short.
  bool Build();

 private:
  bool BuildWall(Transform* parent, const WallSegment& wall, int index);
};

}  // namespace hc
