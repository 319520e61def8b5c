#pragma once

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hc {

// Draws a mesh with a material at its object's transform. The renderer decides each frame which
// renderers a camera sees (inside its view and on a layer of its culling mask); isVisible tells
// the game whether any camera saw this one in the last frame.
class MeshRenderer final : public Behaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<MeshRenderer>& f);
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material)
      : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}
  // A clone (Instantiate) shares the mesh and the shared material, and copies an own material.
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  MeshPtr mesh;
  MaterialPtr sharedMaterial;
  bool castShadows = true;
  bool receiveShadows = true;

  // This renderer's own material: the first call puts a copy of the shared one (a white default
  // when there is none) in sharedMaterial, so changing it leaves the other renderers alone. A
  // null material draws white.
  Material& material();

  bool isVisible() const { return visible_; }
  // The mesh's box in world space (an empty box at the object's position without a mesh).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  bool visible_ = false;
  bool ownsMaterial_ = false;
  // For the sun's shadow map: where this renderer stood when its shadow was last collected, and
  // for how many frames in a row it has stood there.
  Matrix4x4 shadowPose_{0};
  int stillFrames_ = 0;
};

}  // namespace hc
