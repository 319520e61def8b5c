// The house as the "Game" scene file builds it: it loads clean, the walkers reach every part of it
// from the cat's start, the fridge can be climbed, and the interactive objects come from their
// templates on the layer the cat aims at.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/ObjectPath.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/BreakPieces.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/GameComponents.h"

namespace hc::test {
namespace {

// The cat's jump: take-off speed sqrt(g · jumpHeight) with the controller's defaults (1.8, 9.81)
// rises jumpHeight / 2 = 0.9 m. The cat must clear a ledge by its skin to land on it.
constexpr float kJumpApex = 1.8f / 2;
constexpr float kLandingMargin = 0.05f;

class GameHouseTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    result_ = LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
  }
  // Roots by name, inactive ones (Doduze waits hidden) included.
  static GameObject* At(const std::string& path) { return FindObjectByPath(nullptr, path); }
  struct Box3 {
    Vector3 lo{1e9f}, hi{-1e9f};
  };
  // The world box round every solid collider of the object and its children.
  static Box3 SolidBounds(GameObject* g) {
    Box3 b;
    for (Collider* c : g->GetComponentsInChildren<Collider>()) {
      if (c->isTrigger()) continue;
      std::vector<Vector3> v;
      std::vector<int> i;
      c->AppendTriangles(v, i);
      for (const Vector3& p : v) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
      }
    }
    return b;
  }
  SceneFileResult result_;
};

TEST_F(GameHouseTest, LoadsWithoutAnErrorLine) {
  EXPECT_EQ(result_.errors, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const auto& e : log.entries())
    if (e.level == LogLevel::Error) ADD_FAILURE() << e.message;
}

// The limits of one load stand far above what the house needs, so a bigger house still loads.
TEST_F(GameHouseTest, BuildsFarBelowTheLimitsOfOneLoad) {
  EXPECT_GT(result_.objects, 0);
  EXPECT_LT(result_.objects, kMaxObjectsPerLoad / 10);
  EXPECT_LT(result_.components, kMaxComponentsPerLoad / 10);
}

// The cut scenes bind Doduze by her path from the root: the first one shows her, walks her along
// its track and hands her animator its triggers.
TEST_F(GameHouseTest, TheFirstCutSceneShowsAndMovesDoduze) {
  GameObject* doduze = At("/Doduze");
  GameObject* cut = At("/Cut Scenes/Cut Scene 1");
  ASSERT_NE(doduze, nullptr);
  ASSERT_NE(cut, nullptr);
  auto* director = cut->GetComponent<PlayableDirector>();
  ASSERT_NE(director, nullptr);
  EXPECT_FALSE(doduze->activeSelf()) << "she waits hidden until a cut scene shows her";
  cut->SetActive(true);
  director->Play();
  Step();
  EXPECT_EQ(director->GetBinding("Doduze shown"), doduze);
  EXPECT_EQ(director->GetBinding("Doduze animator"), At("/Doduze/Model"));
  EXPECT_TRUE(doduze->activeSelf());
  EXPECT_LT(glm::distance(doduze->transform()->position(), Vector3(2.52f, 0.f, 0.45f)), 0.05f);
  // The one expected line: this test scene holds no ads manager.
  const std::string expected = "GameManager: there is no ManagerAds in this scene; ads are skipped";
  for (const auto& e : log.entries())
    if (e.level >= LogLevel::Warning && e.message != expected) ADD_FAILURE() << e.message;
}

// Where a storey's floor is cut away (the stairwell) the outside walls of the two storeys must
// still meet: rays out of the house at the height of the floor between them all hit something.
TEST_F(GameHouseTest, TheWallsAroundTheStairwellLeaveNoGapBetweenTheStoreys) {
  Physics::SyncTransforms();
  for (float x = 1.2f; x < 5.f; x += 0.4f) {
    for (float y : {2.62f, 2.7f, 2.78f}) {
      SCOPED_TRACE(testing::Message() << "x " << x << ", y " << y);
      RaycastHit hit;
      EXPECT_TRUE(Physics::Raycast({x, y, 7.4f}, {0, 0, 1}, hit, 1.f));
    }
  }
}

TEST_F(GameHouseTest, EveryPartOfTheHouseIsReachableFromTheCatsStart) {
  GameObject* cat = At("/Cat");
  ASSERT_NE(cat, nullptr);
  const Vector3 start = cat->transform()->position();
  struct Case {
    const char* what;
    Vector3 to;
  };
  std::vector<Case> cases = {
      {"living room", {2.0f, 0, 1.5f}},
      {"kitchen", {8.0f, 0, 2.0f}},
      {"hall", {4.0f, 0, 6.0f}},
      {"bedroom", {3.5f, 2.8f, 3.0f}},
      {"study", {8.5f, 2.8f, 1.8f}},
      {"bathroom", {8.0f, 2.8f, 6.0f}},
      {"landing", {3.0f, 2.8f, 6.0f}},
      {"outside the front door", {3.0f, 0, -1.0f}},
      {"the gate on the street", {3.0f, 0, -8.0f}},
  };
  for (const char* s : {"TV", "Kitchen", "Cat Bowl", "Fish Tank"}) {
    GameObject* walk = At(std::string("/Stations/") + s + "/WalkTo");
    ASSERT_NE(walk, nullptr) << s;
    cases.push_back({s, walk->transform()->position()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(start, c.to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  }
}

TEST_F(GameHouseTest, TheFridgeTopIsAJumpFromTheCounterAndTheCounterAJumpFromTheStool) {
  const char* climb[] = {"/House/Kitchen/Stool", "/House/Kitchen/Counter 2",
                         "/House/Kitchen/Fridge"};
  float floorTop = 0;
  Box3 previous{{9.05f, 0, 1.1f}, {9.05f, 0, 1.1f}};  // where the cat sets off
  for (const char* path : climb) {
    SCOPED_TRACE(path);
    GameObject* g = At(path);
    ASSERT_NE(g, nullptr);
    const Box3 b = SolidBounds(g);
    const float top = b.hi.y;
    EXPECT_LE(top - floorTop, kJumpApex - kLandingMargin);
    EXPECT_GT(top, floorTop);
    // Side by side: less than a cat's length between the two.
    const float gapX = std::max({0.f, b.lo.x - previous.hi.x, previous.lo.x - b.hi.x});
    const float gapZ = std::max({0.f, b.lo.z - previous.hi.z, previous.lo.z - b.hi.z});
    EXPECT_LT(std::hypot(gapX, gapZ), 0.3f);
    floorTop = top;
    previous = b;
  }
  // The quest volume sits on the fridge top, where the cat stands.
  GameObject* trigger = At("/Quest Triggers/Top Of Fridge");
  ASSERT_NE(trigger, nullptr);
  auto* box = trigger->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  const Vector3 c = trigger->transform()->position();
  EXPECT_GT(c.y + box->size().y / 2, floorTop + 0.1f);
  EXPECT_LT(c.y - box->size().y / 2, floorTop + 0.05f);
  EXPECT_TRUE(c.x > previous.lo.x && c.x < previous.hi.x && c.z > previous.lo.z &&
              c.z < previous.hi.z);
}

TEST_F(GameHouseTest, TrapSpotsAndQuestVolumesAreWhereTheGameLooksForThem) {
  const std::vector<GameObject*> spots = GameObject::FindGameObjectsWithTag("NavigationArrow");
  EXPECT_GE(spots.size(), 4u);
  for (GameObject* s : spots) {
    SCOPED_TRACE(s->name);
    EXPECT_EQ(s->layer, LayerMask::NameToLayer("Thief"));
    EXPECT_NE(s->GetComponent<Collider>(), nullptr);
  }
  for (const char* path : {"/Quest Triggers/Second Floor", "/Quest Triggers/Top Of Fridge"}) {
    GameObject* g = At(path);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_NE(g->GetComponent<Collider>(), nullptr) << path;
    EXPECT_TRUE(g->GetComponent<Collider>()->isTrigger()) << path;
  }
  GameObject* doduze = At("/Doduze");
  ASSERT_NE(doduze, nullptr);
  EXPECT_EQ(doduze->layer, LayerMask::NameToLayer("Doduze"));
}

// The scene file names the templates; the built objects carry their layer and colliders.
TEST_F(GameHouseTest, InteractiveObjectsComeFromKnownTemplatesOnTheInteractableLayer) {
  const std::set<std::string> known = {"vase",
                                       "plate",
                                       "pot",
                                       "bowl",
                                       "bottle",
                                       "book",
                                       "statue",
                                       "christmas_gift",
                                       "piggy_bank",
                                       "balloon",
                                       "fish",
                                       "key",
                                       "chest",
                                       "letter",
                                       "cat_bed_0",
                                       "cat_bed_1",
                                       "cat_bed_2",
                                       "cat_bed_3",
                                       "cat_bed_4",
                                       "cat_bed_5",
                                       "cat_bed_6",
                                       "cat_bed_7",
                                       "water_filter",
                                       "parrot",
                                       "parrot_cage",
                                       "football",
                                       "basketball",
                                       "football_goal",
                                       "basketball_hoop",
                                       "tv_remote",
                                       "mouse_hole",
                                       "mole_lover_table"};
  std::ifstream in(AssetDirectory::Get() / "scenes/Game.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  int instances = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (o.contains("prefab")) {
      const std::string prefab = o["prefab"].get<std::string>();
      if (prefab.rfind("props/", 0) == 0) {
        ++instances;
        EXPECT_TRUE(known.count(prefab.substr(6))) << prefab;
        EXPECT_TRUE(std::filesystem::exists(TemplateFile(prefab))) << prefab;
      }
    }
    if (o.contains("children"))
      for (const auto& c : o["children"]) walk(c);
    if (o.contains("objects"))
      for (const auto& c : o["objects"]) walk(c);
  };
  walk(scene);
  EXPECT_GE(instances, 60);

  const int interactable = LayerMask::NameToLayer("InteractableObject");
  int built = 0;
  for (const char* room : {"Living Room", "Kitchen", "Hall", "Cat Corner", "Bedroom", "Study",
                           "Bathroom", "Landing"}) {
    GameObject* group = At(std::string("/House/") + room + "/Interactables");
    ASSERT_NE(group, nullptr) << room;
    Transform* t = group->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* g = t->GetChild(i)->gameObject();
      SCOPED_TRACE(std::string(room) + "/" + g->name);
      ++built;
      // The goal and the hoop are fixtures with goal volumes, not things the cat picks up.
      if (!g->GetComponent<LoadableObject>()) continue;
      EXPECT_EQ(g->layer, interactable);
      bool solid = false;
      for (Collider* c : g->GetComponentsInChildren<Collider>(true))
        solid |= c->gameObject()->layer == interactable;
      EXPECT_TRUE(solid);
      // A breakable carries its pieces as its first child.
      if (auto* lo = g->GetComponent<LoadableObject>(); lo && lo->IsBreakable()) {
        ASSERT_GT(t->GetChild(i)->childCount(), 0);
        EXPECT_NE(t->GetChild(i)->GetChild(0)->gameObject()->GetComponent<BreakPieces>(), nullptr);
      }
    }
  }
  EXPECT_EQ(built, instances);
}

}  // namespace
}  // namespace hc::test
