/*
 * Turns a list of placed shapes into either one box or a live object tree. LocalBounds and Build
 * read the same parts and leave them unchanged, so one model can be measured and built repeatedly.
 */
#include "engine/render/CompositeModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace hc {

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent,
                            MaterialPtr material) {
  GameObject* g = GameObject::Create(name.empty() ? PrimitiveName(type) : std::move(name), parent);
  g->AddComponent<MeshRenderer>(GetPrimitiveMesh(type), std::move(material));
  return g;
}

CompositeModel& CompositeModel::Add(ModelPart part) {
  parts.push_back(std::move(part));
  return *this;
}

Bounds CompositeModel::LocalBounds() const {
  Bounds out;
  bool first = true;
  for (const ModelPart& p : parts) {
    // The rightmost matrix acts first: scale, then turn, then move. A unit cube scaled by 2 at x =
    // 3 spans x from 2 to 4.
    Matrix4x4 m = glm::translate(Matrix4x4(1), p.position) *
                  glm::mat4_cast(Quat::Euler(p.eulerAngles)) * glm::scale(Matrix4x4(1), p.scale);
    Bounds b = GetPrimitiveMesh(p.shape)->bounds().Transformed(m);
    // The first box replaces the default one, which would otherwise drag the origin into the
    // result. Without parts the zero box is returned.
    if (first)
      out = b;
    else
      out.Encapsulate(b);
    first = false;
  }
  return out;
}

GameObject* CompositeModel::Build(Transform* parent) const {
  GameObject* root = GameObject::Create(name.empty() ? "Model" : name, parent);
  for (const ModelPart& p : parts) {
    GameObject* g = CreatePrimitive(p.shape, p.name, root->transform(), p.material);
    g->transform()->SetLocalPosition(p.position);
    g->transform()->SetLocalEulerAngles(p.eulerAngles);
    g->transform()->SetLocalScale(p.scale);
    g->GetComponent<MeshRenderer>()->castShadows = p.castShadows;
  }
  return root;
}

}  // namespace hc
