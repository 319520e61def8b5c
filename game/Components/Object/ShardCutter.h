#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hc {

// One shape of a model to be cut: its mesh, where it sits in the space the shards are made in,
// and how it looks.
struct ShardSource {
  MeshPtr mesh;
  Matrix4x4 toSpace{1};
  MaterialPtr material;
};

// One look of a shard: the part of a source (or of several with the same material) that fell
// into the shard's cell.
struct ShardPart {
  MaterialPtr material;
  MeshPtr mesh;  // vertices relative to the shard's centre
};

struct Shard {
  Vector3 center{0};  // in the cutting space
  Bounds bounds;      // around every part, relative to the centre
  std::vector<ShardPart> parts;
};

// Cuts a model into convex shards: `count` seed points are scattered inside the model's shapes,
// each shape is clipped to every seed's cell (the points nearer that seed than any other), and
// the cut faces are capped, so a shard is a closed piece of the object in its own colours. The
// shapes are taken as convex (the built-in primitives are). The same seed gives the same shards.
class ShardCutter {
 public:
  static std::vector<Shard> Cut(const std::vector<ShardSource>& sources, int count, uint32_t seed);
};

}  // namespace hc
