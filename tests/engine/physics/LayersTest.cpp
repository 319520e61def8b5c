/*
 * Loads layer and tag tables from the project file, from inline JSON and from files that must be
 * refused, then checks the names, masks, tags and collision matrix that result. A load replaces
 * one shared table, which the lookups, the ray masks and the physics world all read, so each case
 * sees what was loaded last. A refused load still leaves a usable table, the built-in one. The
 * last case goes on to the running world and watches bodies fall through, or rest on, a floor
 * whose layer is ignored or not.
 */
#include <fstream>

#include "PhysicsTestSupport.h"

namespace hc::test {
namespace {

// Every case puts the project's own table back afterwards.
class LayersTest : public PhysicsTest {
 protected:
  // The table outlives a single case, so without this reload a case that left the built-in or an
  // invented table behind would change the layer numbers the next one sees. The body runs before
  // the base fixture is torn down.
  ~LayersTest() override {
    LogCapture quiet;
    PhysicsLayers::Load(PhysicsLayers::ProjectFile());
  }
  // Compares field by field, so a failure tells which of the three differs. These are EXPECTs: the
  // caller carries on after a mismatch.
  static void ExpectBuiltIn() {
    const auto& t = PhysicsLayers::Get();
    EXPECT_EQ(t.names, PhysicsLayers::BuiltIn().names);
    EXPECT_EQ(t.tags, PhysicsLayers::BuiltIn().tags);
    EXPECT_EQ(t.collides, PhysicsLayers::BuiltIn().collides);
  }
};

TEST_F(LayersTest, TheProjectFileNamesWhatTheGameNeedsAndMatchesTheFallback) {
  ASSERT_TRUE(PhysicsLayers::Load(PhysicsLayers::ProjectFile()));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The index is asserted before it is used, because a missing name gives -1 and the way back from
  // -1 is only an empty string.
  for (const char* name : {"Default", "UI", "Player", "Doduze", "Thief", "InteractableObject"}) {
    int layer = LayerMask::NameToLayer(name);
    ASSERT_GE(layer, 0) << name;
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
  }
  // Objects that are given no layer of their own are on layer 0; the ray and collision cases count
  // on that for their plain boxes.
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  // Layer 2 is the one the default ray mask leaves out.
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_TRUE(Tags::Exists("NavigationArrow"));
  EXPECT_TRUE(Tags::Exists("MainCamera"));
  // A tag the file does not have, to show that Exists can also say no.
  EXPECT_FALSE(Tags::Exists("Burglar"));
  // A broken file falls back to the built-in table; it must be the shipped one.
  ExpectBuiltIn();
}

TEST_F(LayersTest, NamesAndMasks) {
  int thief = LayerMask::NameToLayer("Thief");
  int doduze = LayerMask::NameToLayer("Doduze");
  // A mask has one bit per layer, at the layer's index: layer 5 would give 1 << 5 = 32. Several
  // names are joined with OR, so their order does not matter.
  EXPECT_EQ(LayerMask::GetMask("Thief"), 1 << thief);
  EXPECT_EQ(LayerMask::GetMask("Doduze", "Thief"), (1 << thief) | (1 << doduze));
  EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
  // Unnamed layers read back as an empty string, yet looking up the empty string must not find one
  // of them.
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(3), "");   // unnamed
  EXPECT_EQ(LayerMask::LayerToName(32), "");  // out of range
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  // Asking for an unknown name or an index out of range is a quiet question with a quiet answer.
  // GetMask is the one that warns, since a lost name there would silently narrow a mask.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // A misspelt name is reported and adds nothing.
  EXPECT_EQ(LayerMask::GetMask("Thief", "Theif"), 1 << thief);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Theif'"));
}

TEST_F(LayersTest, ABadFileIsReportedByFieldAndTheBuiltInTableIsUsed) {
  struct Case {
    const char* text;
    const char* reported;
  };
  // Each text breaks one rule, and the second column is a part of the message that must name the
  // place, with list entries counted from 0.
  const Case cases[] = {
      {"{ \"layers\": [", "not valid JSON"},
      {"[1, 2]", "expected an object at the top"},
      {R"({"tags": []})", "layers-under-test.json: layers: missing"},
      {R"({"layers": "Default", "tags": []})", "layers: expected a list"},
      {R"({"layers": ["Default", 7], "tags": []})", "layers[1]: expected a text"},
      {R"({"layers": ["Default", "Thief", "Thief"], "tags": []})",
       "layers[2]: repeats the name 'Thief' of layer 1"},
      {R"({"layers": ["Default"]})", "tags: missing"},
      {R"({"layers": ["Default"], "tags": ["Player", ""]})", "tags[1]: expected a non-empty text"},
      {R"({"layers": ["Default"], "tags": [], "ignoredCollisions": [["Default"]]})",
       "ignoredCollisions[0]: expected a pair of layer names"},
      {R"({"layers": ["Default"], "tags": [], "ignoredCollisions": [["Default", "Ghost"]]})",
       "ignoredCollisions[0]: names the unknown layer 'Ghost'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A valid table unlike the built-in one goes in first. Otherwise the fallback left by the
    // previous case would pass the check below even if this load had changed nothing.
    ASSERT_TRUE(PhysicsLayers::LoadFromText(R"({"layers": ["Only"], "tags": ["Only"]})", "setup"));
    log.Clear();
    EXPECT_FALSE(PhysicsLayers::LoadFromText(c.text, "layers-under-test.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "layers-under-test.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reported));
    ExpectBuiltIn();
  }
  // More than 32 layers.
  std::string many = R"({"tags": [], "layers": [)";
  // Builds "L0" to "L32", 33 distinct names, with a comma before each but the first. Being
  // distinct they cannot trip the rule on repeated names, so only the count is wrong.
  for (int i = 0; i < 33; ++i) many += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  many += "]}";
  log.Clear();
  EXPECT_FALSE(PhysicsLayers::LoadFromText(many, "many.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "many.json: layers: 33 entries, at most 32"));
  // A file that is not there.
  log.Clear();
  EXPECT_FALSE(PhysicsLayers::Load("/nonexistent/housecat/layers.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/housecat/layers.json"));
  ExpectBuiltIn();
}

TEST_F(LayersTest, IgnoredPairsFormASymmetricMatrixThatTheWorldObeys) {
  // The world is made on first use, after the load, so it starts from this matrix.
  ASSERT_TRUE(PhysicsLayers::LoadFromText(
      R"({"layers": ["Default", "Ghost", "Wall"], "tags": [],
          "ignoredCollisions": [["Ghost", "Wall"], ["Ghost", "Ghost"]]})",
      "ghosts.json"));
  // Row a, bit b says whether layers a and b collide. Ghost is 1 and Wall is 2, so the one listed
  // pair must clear bit 2 of row 1 and bit 1 of row 2, and the pair of Ghost with itself clears
  // bit 1 of row 1. Pairs that are not listed stay set.
  const auto& m = PhysicsLayers::Get().collides;
  EXPECT_FALSE(m[1] & (1u << 2));
  EXPECT_FALSE(m[2] & (1u << 1));
  EXPECT_FALSE(m[1] & (1u << 1));
  EXPECT_TRUE(m[0] & (1u << 1));
  EXPECT_TRUE(m[2] & (1u << 2));

  GameObject* floor = Floor();
  floor->layer = 2;
  // Ghost and crate start 4 m apart, so each meets only the floor.
  GameObject* ghost = Crate("ghost", {-2, 1, 0});
  ghost->layer = 1;
  GameObject* crate = Crate("crate", {2, 1, 0});
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 2));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 2));
  Advance(1.0);
  // The slab reaches from 0 down to -1, so a centre below -1 has gone right through it.
  EXPECT_LT(ghost->transform()->position().y, -1.f);  // fell through the wall layer
  EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.02f);

  // Changed while running: the resting crate loses its floor.
  Physics::IgnoreLayerCollision(0, 2);
  Advance(1.0);
  EXPECT_LT(crate->transform()->position().y, -1.f);
  // Layer 7 is in range though it has no name here; 40 is what breaks the call.
  Physics::IgnoreLayerCollision(7, 40);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "0 to 31"));
}

}  // namespace
}  // namespace hc::test
