/*
 * Turns a plan of floor slabs and wall segments into boxes under one child object. Awake calls
 * Build unless that child exists; Build makes the slabs and ceilings, then hands each wall to
 * BuildWall, which cuts it into solid pieces around its openings. Plan points are 2D: their x and
 * y become x and z in local space, with the floor's top at height 0. A bad entry is logged and
 * left out, the rest is still built, and the result is false.
 */
#include "game/Components/House/FloorPlan.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/CompositeModel.h"
#include "engine/render/MeshRenderer.h"

namespace hc {
namespace {

// Also the mark by which Awake sees that the parts exist, so the object must keep this name.
constexpr const char* kBuilt = "Built";
// Wall pieces thinner than this along the wall are left out (openings that meet).
constexpr float kMinPiece = 0.01f;
// The ceiling under a slab: its thickness, and how much narrower than the slab it is.
constexpr float kCeilingSkin = 0.01f, kCeilingInset = 0.002f;

// A box part: drawn, solid, `size` metres, centred at `centre` in its parent's space.
GameObject* Box(const std::string& name, Transform* parent, const Vector3& centre,
                const Vector3& size, MaterialPtr material) {
  GameObject* g = CreatePrimitive(PrimitiveType::Cube, name, parent, std::move(material));
  g->transform()->SetLocalPosition(centre);
  g->transform()->SetLocalScale(size);
  g->AddComponent<BoxCollider>();
  return g;
}

Transform* FindChild(Transform* t, const std::string& name) {
  for (int i = 0; i < t->childCount(); ++i)
    if (t->GetChild(i)->gameObject()->name == name) return t->GetChild(i);
  return nullptr;
}

}  // namespace

void WallOpening::Describe(Fields<WallOpening>& f) {
  f.Add("at", &WallOpening::at)
      .Add("width", &WallOpening::width)
      .Add("bottom", &WallOpening::bottom)
      .Add("height", &WallOpening::height)
      .Add("glass", &WallOpening::glass);
}

void WallSegment::Describe(Fields<WallSegment>& f) {
  f.Add("from", &WallSegment::from)
      .Add("to", &WallSegment::to)
      .Add("openings", &WallSegment::openings)
      .Add("material", &WallSegment::material);
}

void FloorSlab::Describe(Fields<FloorSlab>& f) {
  f.Add("name", &FloorSlab::name)
      .Add("min", &FloorSlab::min)
      .Add("max", &FloorSlab::max)
      .Add("material", &FloorSlab::material)
      .Add("walkable", &FloorSlab::walkable);
}

void FloorPlan::Describe(Fields<FloorPlan>& f) {
  f.Add("height", &FloorPlan::height)
      .Add("thickness", &FloorPlan::thickness)
      .Add("slabThickness", &FloorPlan::slabThickness)
      .Add("paneThickness", &FloorPlan::paneThickness)
      .Add("floorShadows", &FloorPlan::floorShadows)
      .Add("wallMaterial", &FloorPlan::wallMaterial)
      .Add("floorMaterial", &FloorPlan::floorMaterial)
      .Add("glassMaterial", &FloorPlan::glassMaterial)
      .Add("sillMaterial", &FloorPlan::sillMaterial)
      .Add("ceilingMaterial", &FloorPlan::ceilingMaterial)
      .Add("walls", &FloorPlan::walls)
      .Add("floors", &FloorPlan::floors);
}

// Build does not look for earlier parts itself; calling it on a built plan would add a second set
// in the same place.
void FloorPlan::Awake() {
  if (!FindChild(transform(), kBuilt)) Build();
}

bool FloorPlan::Build() {
  Transform* root = GameObject::Create(kBuilt, transform())->transform();
  bool ok = true;
  for (size_t i = 0; i < floors.size(); ++i) {
    const FloorSlab& f = floors[i];
    const Vector2 size = f.max - f.min;
    if (!(size.x > 0 && size.y > 0)) {
      Log::Error("FloorPlan '", gameObject()->name, "': floor ", i, " ('", f.name,
                 "') has no area (min must lie below max on both axes); it is left out");
      ok = false;
      continue;
    }
    // For min (0, 0) and max (4, 3) the centre is (2, 1.5). Sinking the box by half its thickness
    // puts its top at 0, where the walls start.
    const Vector2 c = (f.min + f.max) * 0.5f;
    GameObject* g = Box(f.name.empty() ? "Floor " + std::to_string(i) : f.name, root,
                        {c.x, -slabThickness * 0.5f, c.y}, {size.x, slabThickness, size.y},
                        f.material ? f.material : floorMaterial);
    g->GetComponent<MeshRenderer>()->castShadows = floorShadows;
    if (f.walkable) g->AddComponent<NavMeshSource>();
    if (ceilingMaterial) {
      // A skin hung just under the slab, a hair inside its edges so its sides never meet the
      // slab's in one plane; drawn only, the slab is what is solid.
      GameObject* ceiling =
          CreatePrimitive(PrimitiveType::Cube, g->name + " Ceiling", root, ceilingMaterial);
      ceiling->transform()->SetLocalPosition({c.x, -slabThickness - kCeilingSkin * 0.5f, c.y});
      ceiling->transform()->SetLocalScale(
          {size.x - kCeilingInset, kCeilingSkin, size.y - kCeilingInset});
      ceiling->GetComponent<MeshRenderer>()->castShadows = false;
    }
  }
  // &= still calls BuildWall when ok is already false, so one bad wall does not stop the later
  // ones.
  for (size_t i = 0; i < walls.size(); ++i) ok &= BuildWall(root, walls[i], static_cast<int>(i));
  return ok;
}

bool FloorPlan::BuildWall(Transform* parent, const WallSegment& wall, int index) {
  const Vector2 along = wall.to - wall.from;
  const float length = glm::length(along);
  const std::string name = "Wall " + std::to_string(index);
  if (!(length > kMinPiece)) {
    Log::Error("FloorPlan '", gameObject()->name, "': wall ", index,
               " starts where it ends; it is left out");
    return false;
  }
  // The wall's own frame: z along the wall from its start, y up, origin at the start on the floor.
  GameObject* w = GameObject::Create(name, parent);
  w->transform()->SetLocalPosition({wall.from.x, 0, wall.from.y});
  w->transform()->SetLocalRotation(Quat::LookRotation({along.x, 0, along.y}));
  const MaterialPtr paint = wall.material ? wall.material : wallMaterial;

  // Sorted in a copy, since the cuts run from start to end. The opening numbers in the log and in
  // the sill and glass names follow this order, not that of the data.
  std::vector<WallOpening> openings = wall.openings;
  std::sort(openings.begin(), openings.end(),
            [](const WallOpening& a, const WallOpening& b) { return a.at < b.at; });
  bool ok = true;
  float cursor = 0;  // the wall is solid from its start up to here
  int piece = 0;
  // Drops empty strips, so the calls below need no special cases: a door with bottom 0 gets no
  // piece under it, and an opening of full height no lintel.
  auto solid = [&](float from, float to, float bottom, float top, const MaterialPtr& m) {
    if (to - from < kMinPiece || top - bottom < kMinPiece) return;
    Box(name + " Part " + std::to_string(piece++), w->transform(),
        {0, (bottom + top) * 0.5f, (from + to) * 0.5f}, {thickness, top - bottom, to - from}, m);
  };
  for (size_t k = 0; k < openings.size(); ++k) {
    const WallOpening& o = openings[k];
    // In a wall 4 m long and 2.5 m high, an opening at 2, 1 wide, 0.9 above the floor and 1.2 high
    // runs from 1.5 to 2.5 and up to 2.1. That leaves full-height pieces from 0 to 1.5 and 2.5 to
    // 4, one below 0.9 and one above 2.1.
    float start = o.at - o.width * 0.5f, end = o.at + o.width * 0.5f;
    const float top = std::min(o.bottom + o.height, height);
    // The 1e-4 margin lets openings touch each other or the wall's end despite rounding.
    if (!(o.width > 0) || start < cursor - 1e-4f || end > length + 1e-4f || !(top > o.bottom) ||
        o.bottom < 0) {
      Log::Error("FloorPlan '", gameObject()->name, "': wall ", index, " opening ", k, " (at ",
                 o.at, " m, ", o.width,
                 " m wide) overlaps another, leaves the wall or has no "
                 "height; the wall stays closed there");
      ok = false;
      // cursor stays put, so the next solid piece covers this stretch too.
      continue;
    }
    solid(cursor, start, 0, height, paint);
    solid(start, end, 0, o.bottom, paint);  // under a window
    solid(start, end, top, height, paint);  // the lintel
    // The sill rests on the opening's lower edge (centre 0.02 up, 0.04 high) and stands out 0.04
    // from each wall face and 0.05 past each end.
    if (o.bottom > 0 && sillMaterial)
      Box(name + " Sill " + std::to_string(k), w->transform(), {0, o.bottom + 0.02f, o.at},
          {thickness + 0.08f, 0.04f, o.width + 0.1f}, sillMaterial);
    if (o.glass) {
      // Made with Box, so the pane has a collider as the wall pieces do.
      GameObject* pane = Box(name + " Glass " + std::to_string(k), w->transform(),
                             {0, (o.bottom + top) * 0.5f, o.at},
                             {paneThickness, top - o.bottom, end - start}, glassMaterial);
      pane->GetComponent<MeshRenderer>()->castShadows = false;  // the sun comes in
    }
    cursor = end;
  }
  // Closes the wall after the last opening; with no openings this is the whole wall in one piece.
  solid(cursor, length, 0, height, paint);
  return ok;
}

}  // namespace hc
