#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hc {

// Vertices in the owner's local space and three indices per triangle, counter-clockwise seen from
// the side the triangle faces. Shared between a mesh collider and whoever else draws or bakes it.
struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<int> indices;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // False (with the reason in `error`) when an index points past the vertices or the index count
  // is not a multiple of three.
  bool Validate(std::string* error = nullptr) const;
};

}  // namespace hc
