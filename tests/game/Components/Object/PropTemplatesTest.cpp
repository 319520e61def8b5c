// The props' templates as the house places them: each loads without a problem, each interactive
// object is aimable (its colliders on "InteractableObject") and has a body, and every object with
// children has its pieces container first.

#include <algorithm>
#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/BreakPieces.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/GameComponents.h"

namespace hc::test {
namespace {

namespace fs = std::filesystem;

class PropTemplatesTest : public EngineTest {
 protected:
  PropTemplatesTest() { RegisterGameComponents(); }

  static std::vector<std::string> Templates() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(AssetDirectory::Get() / "prefabs" / "props"))
      if (e.path().extension() == ".json") names.push_back("props/" + e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The names the house's scene places; a rename would leave a hole in the house.
TEST_F(PropTemplatesTest, EveryObjectTheHousePlacesHasItsTemplate) {
  const std::vector<std::string> all = Templates();
  const std::set<std::string> have(all.begin(), all.end());
  for (const char* name : {"vase",       "plate",          "pot",
                           "bowl",       "bottle",         "book",
                           "statue",     "christmas_gift", "piggy_bank",
                           "balloon",    "fish",           "key",
                           "chest",      "letter",         "cat_bed_0",
                           "cat_bed_1",  "cat_bed_2",      "cat_bed_3",
                           "cat_bed_4",  "cat_bed_5",      "water_filter",
                           "parrot",     "parrot_cage",    "football",
                           "basketball", "football_goal",  "basketball_hoop",
                           "tv_remote",  "mouse_hole",     "mole_lover_table"})
    EXPECT_TRUE(have.count(std::string("props/") + name)) << name;
}

// Kinds the cat picks up and throws (the Grab button); a thrown object with a child breaks.
bool Thrown(ObjectType t) {
  constexpr ObjectTypeMask kUsedInPlace =
      Mask(ObjectType::Letter) | Mask(ObjectType::Key) | Mask(ObjectType::Balloon) |
      Mask(ObjectType::Fish) | Mask(ObjectType::TV) | Mask(ObjectType::CatBed) |
      Mask(ObjectType::Chest) | Mask(ObjectType::WaterFilter) | Mask(ObjectType::Cage) |
      Mask(ObjectType::MiniGame) | Mask(ObjectType::Pickable) | Mask(ObjectType::SpecialObject);
  return !IsWithin(t, kUsedInPlace);
}

TEST_F(PropTemplatesTest, EveryTemplateLoadsWholeAndKeepsTheObjectRules) {
  const int interactable = LayerMask::NameToLayer("InteractableObject");
  ASSERT_GE(interactable, 0);
  int breakables = 0;
  for (const std::string& name : Templates()) {
    SCOPED_TRACE(name);
    log.Clear();
    GameObject* root = LoadTemplate(name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    for (LoadableObject* object : root->GetComponentsInChildren<LoadableObject>(true)) {
      GameObject* g = object->gameObject();
      SCOPED_TRACE(g->name);
      EXPECT_EQ(g->layer, interactable);
      EXPECT_NE(object->RigidBodyComponent(), nullptr);
      ASSERT_NE(object->outline.Get(), nullptr);
      EXPECT_NE(object->outline->Renderer(), nullptr);
      const auto colliders = g->GetComponents<Collider>();
      EXPECT_FALSE(colliders.empty());
      // A pickable object is aimed at by a ray against its own solid collider.
      EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(),
                              [](Collider* c) { return !c->isTrigger(); }));

      BreakPieces* pieces =
          g->transform()->childCount() > 0
              ? g->transform()->GetChild(0)->gameObject()->GetComponent<BreakPieces>()
              : nullptr;
      // An object with children breaks when thrown; its first child must be what it breaks into.
      EXPECT_EQ(object->IsBreakable(), pieces != nullptr);
      if (!pieces) continue;
      if (Thrown(object->type) && object->type != ObjectType::Parrot) ++breakables;
      EXPECT_FALSE(pieces->gameObject()->activeSelf());
      EXPECT_GE(pieces->pieces(), BreakPieces::kMinPieces);
      EXPECT_LE(pieces->pieces(), BreakPieces::kMaxPieces);
      for (int i = 0; i < pieces->pieces(); ++i) {
        GameObject* piece = pieces->transform()->GetChild(i)->gameObject();
        EXPECT_NE(piece->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_NE(piece->GetComponent<BoxCollider>(), nullptr);
        auto* body = piece->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
      }
    }
    Object::DestroyImmediate(root);
  }
  // vase, plate, pot, bowl, bottle, statue, gift, piggy bank; the book, the balls and the
  // letter are single shapes that do not break.
  EXPECT_EQ(breakables, 8);
}

}  // namespace
}  // namespace hc::test
