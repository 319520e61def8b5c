// Files made to exhaust the loader: templates that multiply, clones that copy earlier clones,
// nesting deeper than any stack, bodies piled in one spot. Each gives its one error line, builds
// a bounded number of objects, and neither the game's load nor --check-data's read falls over.
#include <functional>
#include <map>

#include "SceneProbe.h"
#include "engine/data/DataReader.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace hc::test {
namespace {

// Clones the whole tree it sits in back into that tree, from Awake: each clone holds the clones
// made before it, so the tree doubles with every level of the chain.
class Copier : public MonoBehaviour {
 public:
  void Awake() override {
    Transform* root = transform()->root();
    Instantiate(root->gameObject(), root);
  }
  static void Describe(Fields<Copier>&) {}
};

// `children` nested `depth` deep, innermost `inner`: {"name": "L", "children": [{...}]}.
std::string Nest(int depth, const std::string& inner = R"({"name": "L"})") {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "L", "children": [)";
    close += "]}";
  }
  return open + inner + close;
}

std::string Repeat(const std::string& item, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + item;
  return out;
}

std::string LPath(int levels) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += "/L";
  return out;
}

struct HostileCase {
  const char* what;
  std::map<std::string, std::string> templates;  // name → its object
  std::string objects;                           // the scene file's objects
  std::string file;                              // the file the line names, under the asset folder
  std::string error;                             // its line, after "file: "
  bool checkReports;  // --check-data reads the same line (clones are made only in play)
  std::function<void(const SceneFileResult&)> bounded;
};

class HostileFileTest : public SceneFileTest {
 protected:
  HostileFileTest() { ComponentCatalogue::Get().Register<Copier>("Copier"); }
};

TEST_F(HostileFileTest, EachGivesItsLineAndBuildsABoundedNumberOfObjects) {
  // Nine templates of ten instances of the next: 10^8 objects without the limit. They are built
  // depth first, so the 50 001st object is the seventh instance on the way down to the ninth
  // template (50 000 = 1 + 1 + 1 + 1 + 4·11 111 + 4·1 111 + 9·111 + 9·11 + 6 + 1 before it).
  std::map<std::string, std::string> tenfold;
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "E" + std::to_string(i);
    std::string kids;
    for (int k = 0; i < 9 && k < 10; ++k)
      kids += std::string(k ? ", " : "") + R"({"name": "N)" + std::to_string(k) +
              R"(", "prefab": "t/e)" + std::to_string(i + 1) + "\"}";
    tenfold["t/e" + std::to_string(i)] = R"({"name": ")" + name + "\"" +
                                         (kids.empty() ? "" : ", \"children\": [" + kids + "]") +
                                         "}";
  }
  // Three templates of 50 nested objects, each holding the next at its bottom: 150 levels.
  std::map<std::string, std::string> chained;
  for (int i = 1; i <= 3; ++i)
    chained["t/d" + std::to_string(i)] =
        Nest(49, i < 3 ? R"({"name": "L", "children": [{"name": "Next", "prefab": "t/d)" +
                             std::to_string(i + 1) + "\"}]}"
                       : R"({"name": "L"})");
  const std::string nestLine = "lists and objects nest more than " +
                               std::to_string(DataReader::kMaxNesting) +
                               " deep (at line 1); "
                               "not read";

  const std::vector<HostileCase> cases = {
      {"templates of ten instances of the next, nine deep", tenfold,
       R"({"name": "Top", "prefab": "t/e1"})", "prefabs/t/e8.json",
       "/E8/N6: more than 50000 objects in one load (templates inside templates multiply); this "
       "object and all after it are left out",
       true,
       [](const SceneFileResult& r) {
         EXPECT_EQ(r.objects, kMaxObjectsPerLoad);
         ASSERT_EQ(r.roots.size(), 1u) << "what was built is kept";
         EXPECT_EQ(r.roots[0]->name, "Top");
       }},
      {"a clone of the tree into the tree, from Awake",
       {},
       R"({"name": "Pile", "children": [{"name": "C", "components": [{"type": "Copier"}]}]})",
       "",
       "Instantiate: cloning 'Pile' would make more than 50000 objects in one chain of clones "
       "(clones that copy earlier clones?); the clone is not made",
       false,
       [](const SceneFileResult& r) {
         ASSERT_EQ(r.roots.size(), 1u);
         const size_t copiers = FindObjectsOfType<Copier>().size();
         EXPECT_GT(copiers, 1000u) << "clones are made up to the limit";
         EXPECT_LE(copiers, static_cast<size_t>(kMaxObjectsPerLoad));
       }},
      {"children nested 5 000 deep",
       {},
       Nest(5000),
       "scenes/t.json",
       nestLine,
       true,
       [](const SceneFileResult& r) { EXPECT_EQ(r.objects, 0); }},
      {"a list nested 140 000 deep in a field",
       {},
       R"({"name": "A", "components": [{"type": "Probe", "spots": )" + std::string(140000, '[') +
           std::string(140000, ']') + "}]}",
       "scenes/t.json",
       nestLine,
       true,
       [](const SceneFileResult& r) { EXPECT_EQ(r.objects, 0); }},
      {"templates that nest on through each other", chained, R"({"name": "Top", "prefab": "t/d1"})",
       "prefabs/t/d3.json",
       LPath(29) + ": objects nest more than 128 deep (counting into templates); this object and "
                   "its children are left out",
       true, [](const SceneFileResult& r) { EXPECT_EQ(r.objects, kMaxObjectDepth); }},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, object] : c.templates) Template(name, object);
    const std::string line = (c.file.empty() ? "" : Label(c.file) + ": ") + c.error;
    log.Clear();
    SceneFileResult loaded = Load(c.objects);
    EXPECT_THAT(Errors(), ::testing::ElementsAre(line));
    c.bounded(loaded);
    for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects())
      Object::DestroyImmediate(r);

    log.Clear();
    EXPECT_EQ(CheckSceneFile(SceneFile()), !c.checkReports);
    if (c.checkReports)
      EXPECT_THAT(Errors(), ::testing::ElementsAre(line));
    else
      EXPECT_THAT(Errors(), ::testing::IsEmpty());
    EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
  }
}

TEST_F(HostileFileTest, ATemplateBuiltAtRunTimeStopsAtTheSameLimit) {
  for (int i = 1; i <= 6; ++i)
    Template(
        "t/e" + std::to_string(i),
        i < 6 ? R"({"name": "E", "children": [)" +
                    Repeat(R"({"name": "N", "prefab": "t/e)" + std::to_string(i + 1) + "\"}", 10) +
                    "]}"
              : R"({"name": "E"})");
  GameObject* g = LoadTemplate("t/e1");
  ASSERT_NE(g, nullptr) << "what was built is kept";
  EXPECT_EQ(g->GetComponentsInChildren<Transform>(true).size(),
            static_cast<size_t>(kMaxObjectsPerLoad));
  EXPECT_THAT(Errors(), ::testing::ElementsAre(::testing::HasSubstr(
                            "objects in one load (templates inside templates multiply)")));
}

// 1 000 balls in one spot pair each with each: half a million pairs, each costing Bullet about
// 2 KB. The world keeps a bounded number of pairs and the contact bookkeeping no more than that.
TEST_F(HostileFileTest, BodiesPiledInOneSpotKeepABoundedNumberOfPairs) {
  Template("t/ball", R"({"name": "Ball", "scale": [0.22, 0.22, 0.22], "components": [
      {"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 0.4}]})");
  SceneFileResult loaded =
      Load(Repeat(R"({"name": "B", "prefab": "t/ball", "position": [0, 1, 0]})", 1000));
  EXPECT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.objects, 1000);
  EXPECT_TRUE(CheckSceneFile(SceneFile())) << "nothing is wrong with the file as such";
  int most = 0;
  for (int i = 0; i < 10; ++i) {
    Advance(Time::fixedDeltaTime);
    const PhysicsWorld::Stats s = PhysicsWorld::Get().stats();
    EXPECT_LE(s.overlappingPairs, PhysicsWorld::kMaxOverlappingPairs);
    EXPECT_LE(s.touchingPairs, s.overlappingPairs);
    EXPECT_LE(s.contactPoints,
              s.touchingPairs * static_cast<int>(ContactTracker::kMaxPointsPerPair));
    most = std::max(most, s.touchingPairs);
  }
  EXPECT_GT(most, PhysicsWorld::kMaxOverlappingPairs / 2) << "the pile does touch";
  EXPECT_THAT(Errors(), ::testing::ElementsAre(
                            "Physics: more than 20000 pairs of bodies overlap (many bodies piled "
                            "in one place?); bodies that meet now pass through each other until "
                            "pairs end"));
}

}  // namespace
}  // namespace hc::test
