#include "game/Components/Object/BreakPieces.h"

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Components/Object/ShardCutter.h"

namespace hc {

namespace {

// Every renderer under `t`, this container's subtree left out (its pieces are not the model).
void CollectModel(const Transform* t, const Transform* container, const Matrix4x4& toSpace,
                  std::vector<ShardSource>& out) {
  if (t == container) return;
  for (MeshRenderer* r : t->gameObject()->GetComponents<MeshRenderer>())
    if (r->mesh) out.push_back({r->mesh, toSpace * t->localToWorldMatrix(), r->sharedMaterial});
  for (int i = 0; i < t->childCount(); ++i) CollectModel(t->GetChild(i), container, toSpace, out);
}

}  // namespace

int BreakPieces::pieces() const { return transform()->childCount(); }

void BreakPieces::Build() {
  if (transform()->childCount() > 0) return;
  const Transform* object = transform()->parent();
  if (!object) {
    Log::Error("BreakPieces on '", gameObject()->name,
               "': the pieces container must be the first child of the object that breaks");
    return;
  }
  int count = pieceCount;
  if (count < kMinPieces || count > kMaxPieces) {
    count = Mathf::Clamp(count, kMinPieces, kMaxPieces);
    Log::Error("BreakPieces on '", object->gameObject()->name, "': pieceCount ", pieceCount,
               " is outside ", kMinPieces, "..", kMaxPieces, "; using ", count);
  }
  float mass = pieceMass;
  if (!(mass > 0.f)) {
    mass = 0.1f;
    Log::Error("BreakPieces on '", object->gameObject()->name, "': pieceMass ", pieceMass,
               " is not above 0; using ", mass);
  }
  std::vector<ShardSource> model;
  CollectModel(object, transform(), transform()->worldToLocalMatrix(), model);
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
    // A thin shard still needs a box the solver can rest on the floor.
    auto* box = piece->AddComponent<BoxCollider>(glm::max(shard.bounds.size(), Vector3(0.01f)));
    box->SetCenter(shard.bounds.center);
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetIsKinematic(true);
  }
}

}  // namespace hc
