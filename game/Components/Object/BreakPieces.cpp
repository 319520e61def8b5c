#include "game/Components/Object/BreakPieces.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Components/Object/ShardCutter.h"

namespace hc {

namespace {

Matrix4x4 LocalMatrix(const Transform* t) {
  return glm::translate(Matrix4x4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
         glm::scale(Matrix4x4(1), t->localScale());
}

// Every renderer under `t`, this container's subtree left out (its pieces are not the model).
// The placement is built from local poses alone, so every copy of a template, wherever it
// stands, gives the same numbers and shares one cut.
void CollectModel(const Transform* t, const Transform* container, const Matrix4x4& toSpace,
                  std::vector<ShardSource>& out) {
  if (t == container) return;
  for (MeshRenderer* r : t->gameObject()->GetComponents<MeshRenderer>())
    if (r->mesh) out.push_back({r->mesh, toSpace, r->sharedMaterial});
  for (int i = 0; i < t->childCount(); ++i) {
    const Transform* child = t->GetChild(i);
    CollectModel(child, container, toSpace * LocalMatrix(child), out);
  }
}

}  // namespace

void BreakPieces::Describe(Fields<BreakPieces>& f) {
  f.Add("pieceCount", &BreakPieces::pieceCount)
      .Range(kMinPieces, kMaxPieces)
      .Add("seed", &BreakPieces::seed)
      .Add("pieceMass", &BreakPieces::pieceMass)
      .Min(Rigidbody::kMinimumMass);
}

int BreakPieces::pieces() const { return transform()->childCount(); }

void BreakPieces::Build() {
  if (transform()->childCount() > 0) return;
  const Transform* object = transform()->parent();
  if (!object) {
    Log::Error("BreakPieces on '", gameObject()->name,
               "': the pieces container must be the first child of the object that breaks");
    return;
  }
  // Files are held to these limits by the field table; this guards values set by code.
  int count = pieceCount;
  if (count < kMinPieces || count > kMaxPieces) {
    count = Mathf::Clamp(count, kMinPieces, kMaxPieces);
    Log::Error("BreakPieces on '", object->gameObject()->name, "': pieceCount ", pieceCount,
               " is outside ", kMinPieces, "..", kMaxPieces, "; using ", count);
  }
  float mass = pieceMass;
  if (!(mass > 0.f)) {
    mass = 1.f;
    Log::Error("BreakPieces on '", object->gameObject()->name, "': pieceMass ", pieceMass,
               " is not above 0; using ", mass);
  }
  std::vector<ShardSource> model;
  CollectModel(object, transform(), glm::inverse(LocalMatrix(transform())), model);
  if (model.empty()) {
    Log::Error("BreakPieces on '", object->gameObject()->name,
               "': the object has no MeshRenderer to cut into pieces");
    return;
  }
  const std::vector<Shard> shards = ShardCutter::Cut(model, count, static_cast<uint32_t>(seed));
  for (size_t i = 0; i < shards.size(); ++i) {
    const Shard& shard = shards[i];
    GameObject* piece = GameObject::Create("Piece " + std::to_string(i + 1), transform());
    piece->layer = gameObject()->layer;
    piece->transform()->SetLocalPosition(shard.center);
    piece->AddComponent<MeshRenderer>(shard.parts[0].mesh, shard.parts[0].material);
    for (size_t p = 1; p < shard.parts.size(); ++p) {
      GameObject* part = GameObject::Create("Part " + std::to_string(p + 1), piece->transform());
      part->layer = piece->layer;
      part->AddComponent<MeshRenderer>(shard.parts[p].mesh, shard.parts[p].material);
    }
    // The box around a shard holds far more than the shard; shrunk to the shard's own volume it
    // lets the pieces settle into a heap of the object's size instead of a tower of boxes. A thin
    // shard still gets a box the solver can rest on the floor.
    const Vector3 around = shard.bounds.size();
    const float aroundVolume = around.x * around.y * around.z;
    const float shrink =
        aroundVolume > 0 ? Mathf::Clamp(std::cbrt(shard.volume / aroundVolume), 0.6f, 1.f) : 1.f;
    auto* box = piece->AddComponent<BoxCollider>(glm::max(around * shrink, Vector3(0.01f)));
    box->SetCenter(shard.bounds.center);
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetIsKinematic(true);
  }
}

}  // namespace hc
