/*
 * Lists a renderer with the render world while it is enabled, and tracks whether its material is
 * shared or its own. material() makes the private copy on first use, and the copy constructor
 * reads the same flag.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderWorld.h"

namespace hc {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      mesh(other.mesh),
      sharedMaterial(other.sharedMaterial),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {
  // Without its own copy, recolouring a clone would recolour the original too. Visibility and
  // shadow tracking are not copied and start from their defaults.
  if (other.ownsMaterial_ && other.sharedMaterial) {
    sharedMaterial = std::make_shared<Material>(*other.sharedMaterial);
    ownsMaterial_ = true;
  }
}

MeshRenderer::~MeshRenderer() {
  if (RenderWorld* world = RenderWorld::Find()) world->renderers().Remove(this);
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

Bounds MeshRenderer::bounds() const {
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // Column 3 of the matrix is the object's world position.
  if (!mesh) return {Vector3(m[3]), Vector3(0)};
  return mesh->bounds().Transformed(m);
}

void MeshRenderer::OnEnable() { RenderWorld::Get().renderers().Add(this); }

void MeshRenderer::OnDisable() {
  // Otherwise isVisible() would keep reporting the last frame drawn before disabling.
  visible_ = false;
  if (RenderWorld* world = RenderWorld::Find()) world->renderers().Remove(this);
}

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
  f.Add("mesh", &MeshRenderer::mesh)
      .Add("material", &MeshRenderer::sharedMaterial)
      .Add("castShadows", &MeshRenderer::castShadows)
      .Add("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace hc
