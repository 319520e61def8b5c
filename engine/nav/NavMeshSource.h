#pragma once

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// Marks the colliders of its object as walkable ground for the navigation mesh (floors, stairs,
// ramps), on the given area. Every other static collider of the loaded scenes (walls, furniture)
// goes into the mesh only as an obstacle; bodies, triggers and characters are left out. Turning a
// source on or off, or loading a scene, rebuilds the mesh on its next use.
class NavMeshSource final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<NavMeshSource>& f);
  NavMeshSource() = default;
  explicit NavMeshSource(int area) { SetArea(area); }
  NavMeshSource(const NavMeshSource& other) = default;

  int area() const { return area_; }
  // 0 to 15 (see NavArea); anything else is reported and taken as 0, "Walkable".
  void SetArea(int area);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int area_ = 0;
};

}  // namespace hc
