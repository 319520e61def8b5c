#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hc {

class GameObject;
class Transform;

// An object drawing one of the built-in shapes with a material (white when none is given).
// Colliders are the caller's: the render layer knows nothing of physics.
GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent = nullptr,
                            MaterialPtr material = nullptr);

// One shape of a composite model, placed in the model's own space.
struct ModelPart {
  std::string name;
  PrimitiveType shape = PrimitiveType::Cube;
  Vector3 position{0};
  Vector3 eulerAngles{0};  // degrees
  Vector3 scale{1};
  MaterialPtr material;
  bool castShadows = true;
};

// Furniture and props made of built-in shapes (a table: a top and four legs). Build makes one
// object with a child per part, so the model moves, hides and is cloned as one.
class CompositeModel {
 public:
  CompositeModel() = default;
  explicit CompositeModel(std::string modelName) : name(std::move(modelName)) {}

  std::string name;
  std::vector<ModelPart> parts;

  CompositeModel& Add(ModelPart part);
  // The box around every part in the model's own space (the shapes' meshes, placed and scaled).
  Bounds LocalBounds() const;
  GameObject* Build(Transform* parent = nullptr) const;
};

}  // namespace hc
