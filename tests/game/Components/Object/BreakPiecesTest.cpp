/*
 * Tests the cutting of an object's model into the pieces shown when it breaks. The fixture builds
 * a vase of two materials with an inactive container as its first child; adding LoadableObject, or
 * calling Build directly, fills that container. The tests then inspect each piece's look, collider
 * and body, compare a clone with its source, and check the log for settings that were corrected.
 */
#include "EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Components/Object/BreakPieces.h"
#include "game/Components/Object/LoadableObject.h"

namespace hc::test {
namespace {

class BreakPiecesTest : public EngineTest {
 protected:
  // A vase as the templates make one: the body on the object, the pieces container first, a
  // neck of another colour after it.
  GameObject* Vase(int pieceCount = 8, int seed = 1) {
    GameObject* vase = GameObject::Create("Vase");
    vase->transform()->SetPosition({2, 1, 0});
    vase->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Sphere), porcelain);
    // Created before the neck so that it is child 0, which is where PiecesOf looks for it.
    GameObject* container = GameObject::Create("Pieces", vase->transform());
    container->SetActive(false);
    auto* pieces = container->AddComponent<BreakPieces>();
    pieces->pieceCount = pieceCount;
    pieces->seed = seed;
    GameObject* neck = GameObject::Create("Neck", vase->transform());
    neck->transform()->SetLocalPosition({0, 0.5f, 0});
    neck->transform()->SetLocalScale({0.3f, 0.2f, 0.3f});
    neck->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Cylinder), gold);
    return vase;
  }
  // Finds the container by position, not by name, and works on clones too, since a copy keeps the
  // order of its children.
  static BreakPieces* PiecesOf(GameObject* g) {
    return g->transform()->GetChild(0)->gameObject()->GetComponent<BreakPieces>();
  }

  // Materials are compared as pointers, so each piece can be traced to the part of the vase it was
  // cut from.
  MaterialPtr porcelain = std::make_shared<Material>(Color{0.3f, 0.4f, 0.9f, 1}, "Porcelain");
  MaterialPtr gold = std::make_shared<Material>(Color{0.9f, 0.7f, 0.2f, 1}, "Gold");
};

TEST_F(BreakPiecesTest, TheObjectCutsItsModelIntoHiddenKinematicPieces) {
  GameObject* vase = Vase(10);
  // Nothing here calls Build: adding this component is what gets the pieces cut, so the renderers
  // and the container must already be in place.
  vase->AddComponent<LoadableObject>();
  BreakPieces* pieces = PiecesOf(vase);
  ASSERT_EQ(pieces->pieces(), 10);
  EXPECT_FALSE(pieces->gameObject()->activeSelf());
  bool sawGold = false;
  for (int i = 0; i < pieces->pieces(); ++i) {
    GameObject* piece = pieces->transform()->GetChild(i)->gameObject();
    SCOPED_TRACE(piece->name);
    auto* look = piece->GetComponent<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->sharedMaterial == porcelain || look->sharedMaterial == gold);
    // A piece can carry a second material on a child renderer. Passing true includes inactive
    // objects, which is needed because the whole container is hidden.
    for (auto* r : piece->GetComponentsInChildren<MeshRenderer>(true))
      sawGold |= r->sharedMaterial == gold;
    auto* box = piece->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box holds the piece's look.
    const Bounds b = look->mesh->bounds();
    // Compares the box with the mesh bounds on each axis. The box may be larger than the mesh but
    // not smaller, with 1e-4 allowed for rounding.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(box->center()[axis] - box->size()[axis] / 2, b.min()[axis] + 1e-4f);
      EXPECT_GE(box->center()[axis] + box->size()[axis] / 2, b.max()[axis] - 1e-4f);
    }
    auto* body = piece->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    // Pieces sit where their part of the vase was: within the vase's reach of its centre.
    EXPECT_LT(Vec3::Distance(piece->transform()->position(), vase->transform()->position()), 0.8f);
  }
  // Shows that the neck, a separate child renderer, was cut along with the body and not left out.
  EXPECT_TRUE(sawGold);
}

TEST_F(BreakPiecesTest, AClonedObjectKeepsTheCutPiecesInsteadOfCuttingAgain) {
  GameObject* vase = Vase();
  vase->AddComponent<LoadableObject>();
  // The vase is already cut when it is copied, so the copy must end with the same 8 pieces, each
  // at the same local position as its source.
  GameObject* copy = Instantiate(vase);
  ASSERT_EQ(PiecesOf(copy)->pieces(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(PiecesOf(copy)->transform()->GetChild(i)->localPosition(),
              PiecesOf(vase)->transform()->GetChild(i)->localPosition());
}

TEST_F(BreakPiecesTest, BadSettingsAreReportedAndFallBack) {
  struct Case {
    const char* name;
    int pieceCount;
    int expectedPieces;
    const char* line;
  };
  // A count outside the range moves to the nearer end: 2 becomes 6 and 40 becomes 12. The message
  // names the vase, the container's parent, and not the container.
  const Case cases[] = {
      {"too few", 2, 6, "BreakPieces on 'Vase': pieceCount 2 is outside 6..12; using 6"},
      {"too many", 40, 12, "BreakPieces on 'Vase': pieceCount 40 is outside 6..12; using 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that a line from the one before cannot satisfy the check.
    log.Clear();
    GameObject* vase = Vase(c.pieceCount);
    PiecesOf(vase)->Build();
    EXPECT_EQ(PiecesOf(vase)->pieces(), c.expectedPieces);
    EXPECT_TRUE(log.Contains(c.line));
  }

  // This parent has no renderer, so there is nothing to cut: Build must leave the container empty
  // and say so in the log.
  GameObject* bare = GameObject::Create("Ghost");
  auto* pieces = GameObject::Create("Pieces", bare->transform())->AddComponent<BreakPieces>();
  pieces->Build();
  EXPECT_EQ(pieces->pieces(), 0);
  EXPECT_TRUE(
      log.Contains("BreakPieces on 'Ghost': the object has no MeshRenderer to cut into pieces"));
}

}  // namespace
}  // namespace hc::test
