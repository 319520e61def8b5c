/*
 * Exercises the loader of scene and template files from the outside: a test writes JSON into the
 * fixture's scratch asset folder, loads or checks it, then compares the logged error lines and the
 * objects that were built. Load() rewrites the same scenes/t.json on each call, and Template()
 * puts files under prefabs/ for a scene to instance. Errors() reads the whole log, so a test that
 * loads several times clears the log in between. The loaded objects live in the active scene,
 * where At() finds them by path, so the looping tests also destroy them before the next pass.
 */
#include <functional>

#include "SceneProbe.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hc::test {
namespace {

// One bad object "A" per case: the one error line it gives (after "file: ") and what loads.
struct BadCase {
  // Shown as the trace text when an expectation of this case fails.
  const char* what;
  // Pasted between the brackets of the scene's "objects" array, so it has to be one complete JSON
  // object.
  std::string object;
  // Starts at the object's path, because the helper puts Label() and ": " before it. A std::string
  // and not a literal, since one case builds its text from a Label() at run time.
  std::string error;
  // Runs while the object still exists. An ASSERT in it ends the lambda alone, so the helper goes
  // on to its cleanup.
  std::function<void(GameObject&)> check;
};

// Runs a whole table inside one test, so all its cases share one scratch folder, one log and one
// active scene. The helper resets the log and the scene itself, since the fixture does so only
// between tests.
class BadValueTest : public SceneFileTest {
 protected:
  // Loads each case on its own: one error line, the object there, and what `check` expects of it.
  void ExpectEachGivesItsLine(const std::vector<BadCase>& cases) {
    for (const BadCase& c : cases) {
      SCOPED_TRACE(c.what);
      // Without this the exact match on Errors() below would also see the lines of the cases
      // before.
      log.Clear();
      SceneFileResult result = Load(c.object);
      EXPECT_EQ(result.errors, 1);
      EXPECT_THAT(Errors(), ::testing::ElementsAre(Label() + ": " + c.error));
      // Guards the roots[0] below. A failure here returns from the helper, so the remaining cases
      // of the table do not run.
      ASSERT_EQ(result.roots.size(), 1u);
      c.check(*result.roots[0]);
      // Every case names its object "A"; one left behind would stand in the scene beside the next.
      for (GameObject* r : result.roots) Object::DestroyImmediate(r);
    }
  }
};

TEST_F(BadValueTest, EachBadValueGivesOneLineAndTheDefaultLoads) {
  // Has to exist before the table runs: the override case is meant to fail on the missing 'Lid',
  // not on a missing template.
  Template("t/ok", R"({"name": "Ok"})");
  // A bad value costs its own field and no more, but it costs the whole field: mood ["Playful",
  // "Sleepy"] stays at Calm (1) and does not become Playful (2), and cullingMask ["Default",
  // "Lava"] stays at -1. An unknown template or override path likewise leaves the object itself in
  // place, at the position its entry gives.
  const std::vector<BadCase> cases = {
      {"an unknown component", R"({"name": "A", "components": [{"type": "Lamp"}]})",
       "/A: Lamp: unknown component; left out",
       [](GameObject& a) { EXPECT_EQ(a.componentCount(), 1u); }},
      {"an unknown field", R"({"name": "A", "components": [{"type": "Light", "intensty": 2}]})",
       "/A: Light.intensty: unknown field",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Light>()->intensity, 1.f); }},
      {"a field only code sets",
       R"({"name": "A", "components": [{"type": "Probe", "cached": "."}]})",
       "/A: Probe.cached: unknown field",
       [](GameObject& a) { EXPECT_FALSE(a.GetComponent<Probe>()->cached); }},
      {"a wrong type",
       R"({"name": "A", "components": [{"type": "Light", "intensity": "high", "color": "#ff0000"}]})",
       "/A: Light.intensity: expected a number",
       [](GameObject& a) {
         // The default, since "high" was refused.
         EXPECT_EQ(a.GetComponent<Light>()->intensity, 1.f);
         EXPECT_EQ(a.GetComponent<Light>()->color, (Color{1, 0, 0, 1}));  // the rest still loads
       }},
      {"an unknown enum name",
       R"({"name": "A", "components": [{"type": "Light", "shadows": "Sharp"}]})",
       "/A: Light.shadows: unknown LightShadows 'Sharp' (one of None, Hard, Soft)",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Light>()->shadows, Light::Shadows::Soft); }},
      {"an unknown flag among flags",
       R"({"name": "A", "components": [{"type": "Probe", "mood": ["Playful", "Sleepy"]}]})",
       "/A: Probe.mood: unknown Mood 'Sleepy' (one of Calm, Playful, Grumpy)",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Probe>()->mood, Mood::Calm); }},
      {"a short vector behind a setter",
       R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, 2]}]})",
       "/A: BoxCollider.size: expected three numbers [x, y, z]",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<BoxCollider>()->size(), Vector3(1)); }},
      {"a missing mesh",
       R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Cone"}]})",
       "/A: MeshRenderer.mesh: unknown mesh 'Cone'",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<MeshRenderer>()->mesh, nullptr); }},
      {"a missing sprite",
       R"({"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "moon"}]})",
       "/A: Image.sprite: unknown sprite 'moon'",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Image>()->sprite, ""); }},
      {"a bad field of a record in a list",
       R"({"name": "A", "components": [{"type": "Probe", "spots": [{"at": [1, 2, 3]}, {"turn": 90}]}]})",
       "/A: Probe.spots[1].turn: expected three numbers [x, y, z]",
       [](GameObject& a) {
         // The record with the bad turn keeps its place in the list, so there are two spots.
         // Indices in the error path count from 0, which makes the second record spots[1].
         const auto& spots = a.GetComponent<Probe>()->spots;
         ASSERT_EQ(spots.size(), 2u);
         EXPECT_EQ(spots[0].at, Vector3(1, 2, 3));
       }},
      {"a dangling reference",
       R"({"name": "A", "components": [{"type": "Probe", "anchor": "Nowhere"}]})",
       "/A: Probe.anchor: no object at 'Nowhere'",
       [](GameObject& a) { EXPECT_FALSE(a.GetComponent<Probe>()->anchor); }},
      {"a reference to an object without the component",
       R"({"name": "A", "components": [{"type": "Button", "targetGraphic": "."}]})",
       "/A: Button.targetGraphic: '.': has no Graphic",
       [](GameObject& a) { EXPECT_FALSE(a.GetComponent<Button>()->targetGraphic); }},
      {"an event call to an unknown method",
       R"({"name": "A", "components": [{"type": "Probe",
           "onPoke": [{"target": ".", "component": "Probe", "method": "Jump"}]}]})",
       "/A: Probe.onPoke[0]: '.': Probe has no method 'Jump'",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Probe>()->onPoke.PersistentCount(), 0u); }},
      {"an unknown layer", R"({"name": "A", "layer": "Lava"})",
       "/A: layer: unknown layer 'Lava' (layers are listed in physics/layers.json)",
       [](GameObject& a) { EXPECT_EQ(a.layer, 0); }},
      {"an unknown layer in a mask",
       R"({"name": "A", "components": [{"type": "Camera", "cullingMask": ["Default", "Lava"]}]})",
       "/A: Camera.cullingMask: unknown layer 'Lava' (layers are listed in physics/layers.json)",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Camera>()->cullingMask, -1); }},
      {"an unknown tag", R"({"name": "A", "tag": "Lava"})",
       "/A: tag: unknown tag 'Lava' (tags are listed in physics/layers.json)",
       [](GameObject& a) { EXPECT_EQ(a.tag, "Untagged"); }},
      {"an unknown template", R"({"name": "A", "prefab": "t/none", "position": [1, 2, 3]})",
       "/A: prefab: unknown template 't/none' (no readable " + Label("prefabs/t/none.json") + ")",
       [](GameObject& a) { EXPECT_EQ(a.transform()->localPosition(), Vector3(1, 2, 3)); }},
      {"an override of an object the template lacks",
       R"({"name": "A", "prefab": "t/ok", "overrides": {"Lid": {"active": false}}})",
       "/A: overrides.Lid: no object at 'Lid' in the template",
       [](GameObject& a) { EXPECT_EQ(a.transform()->childCount(), 0); }},
  };
  ExpectEachGivesItsLine(cases);
}

// A list with a length limit, as a component declares one.
class Verses : public MonoBehaviour {
 public:
  // Two entries, so the default itself is within the limits, and it differs from the lists the
  // test loads.
  std::vector<std::string> lines = {"one", "two"};
  // Both bounds count as allowed: two or three entries load, four give "4 entries, expected 2..3".
  static void Describe(Fields<Verses>& f) { f.Add("lines", &Verses::lines).Length(2, 3); }
};

// The limits of the field tables: a value outside one is an error line (the line --check-data
// prints) and the field keeps its default, behind a setter too (which then never runs).
TEST_F(BadValueTest, AValueOutsideItsLimitGivesOneLineAndTheDefaultLoads) {
  // Must come before the loads, or the entry would be reported as an unknown component instead of
  // reaching the length check.
  ComponentCatalogue::Get().Register<Verses>("Verses");
  // One case for each shape a limit takes: a range, a minimum, a minimum applied to each number of
  // a vector, and a list length.
  const std::vector<BadCase> cases = {
      {"a number outside its range",
       R"({"name": "A", "components": [{"type": "NavMeshSource", "area": 16}]})",
       "/A: NavMeshSource.area: 16 is outside 0..15",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<NavMeshSource>()->area(), 0); }},
      {"a number below its minimum",
       R"({"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]})",
       "/A: Rigidbody.mass: 0 is below the minimum 0.0001",
       [](GameObject& a) { EXPECT_EQ(a.GetComponent<Rigidbody>()->mass(), 1.f); }},
      {"one number of a vector below its minimum",
       R"({"name": "A", "components": [{"type": "Canvas", "referenceResolution": [800, 0.5]}]})",
       "/A: Canvas.referenceResolution[1]: 0.5 is below the minimum 1",
       [](GameObject& a) {
         // The valid 800 is dropped together with the 0.5: a vector is taken whole or not at all.
         EXPECT_EQ(a.GetComponent<Canvas>()->referenceResolution, Vector2(1920, 1080));
       }},
      {"a list of the wrong length",
       R"({"name": "A", "components": [{"type": "Verses", "lines": ["a", "b", "c", "d"]}]})",
       "/A: Verses.lines: 4 entries, expected 2..3",
       [](GameObject& a) {
         // The four entries are not cut down to the three allowed; the list stays as the component
         // made it.
         EXPECT_EQ(a.GetComponent<Verses>()->lines, (std::vector<std::string>{"one", "two"}));
       }},
  };
  ExpectEachGivesItsLine(cases);
  // The limits are inclusive, and a list in them loads.
  log.Clear();
  // 15 is the top of 0..15 and three entries the top of 2..3, so a check that excluded its bound
  // would give an error here.
  SceneFileResult fits = Load(R"({"name": "A", "components": [{"type": "NavMeshSource", "area": 15},
      {"type": "Verses", "lines": ["a", "b", "c"]}]})");
  EXPECT_EQ(fits.errors, 0);
  ASSERT_EQ(fits.roots.size(), 1u);
  EXPECT_EQ(fits.roots[0]->GetComponent<NavMeshSource>()->area(), 15);
  EXPECT_EQ(fits.roots[0]->GetComponent<Verses>()->lines.size(), 3u);
}

// Walks the catalogue instead of a list of names, so a newly registered component is covered
// without a change here. It must then load from an entry that gives nothing but its type and
// "enabled".
TEST_F(SceneFileTest, EveryCatalogueComponentLoadsFromABareEntrySwitchedOffAndClones) {
  for (const auto& entry : ComponentCatalogue::Get().entries()) {
    SCOPED_TRACE(entry->name);
    log.Clear();
    // The raw string is split around the name; for Light it gives {"name": "A", "components":
    // [{"type": "Light", "enabled": false}]}.
    SceneFileResult result = Load(R"({"name": "A", "components": [{"type": ")" + entry->name +
                                  R"(", "enabled": false}]})");
    ASSERT_EQ(result.roots.size(), 1u);
    GameObject& a = *result.roots[0];
    // The entry does the lookup because the component's type is known here only by its name in the
    // catalogue.
    Component* c = entry->find(a);
    ASSERT_NE(c, nullptr);
    // Only a Behaviour has an enabled switch. For other components the "enabled" key is an error,
    // yet the component is still added, as the ASSERT above has shown.
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      EXPECT_TRUE(result.ok());
      EXPECT_FALSE(b->enabled());
    } else {
      EXPECT_THAT(Errors(),
                  ::testing::ElementsAre(Label() + ": /A: " + entry->name +
                                         ".enabled: this component cannot be switched off"));
    }
    // The clone is made after a step, not straight from the loader's result, and must still carry
    // the component.
    Step();
    GameObject* copy = Instantiate(&a);
    EXPECT_NE(entry->find(*copy), nullptr);
    Object::DestroyImmediate(copy);
    Object::DestroyImmediate(&a);
  }
}

TEST_F(SceneFileTest, AFileThatIsNotJsonLoadsNothingAndSaysSo) {
  // Written directly because Load() would close the brackets and make it valid JSON.
  Write("scenes/t.json", "{\"objects\": [");
  SceneFileResult result = LoadSceneFile(SceneFile());
  EXPECT_EQ(result.errors, 1);
  EXPECT_TRUE(result.roots.empty());
  // Keeps the [0] below from indexing an empty list.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], ::testing::StartsWith(Label() + ": not valid JSON"));
}

TEST_F(SceneFileTest, AFileOfAFormatTheGameDoesNotKnowIsNotRead) {
  struct FormatCase {
    const char* what;
    // Goes right after the opening brace, so a head that is not empty must end in a comma. An
    // empty one leaves the key out altogether.
    const char* head;     // what stands before the file's other keys
    const char* problem;  // the one error line's end, after "file: format: "; none when ok
    // Separate from `problem` because a missing format is both: it gives an error line and the
    // file is still read.
    bool read;
  };
  const FormatCase cases[] = {
      {"format 1", R"("format": 1, )", nullptr, true},
      {"no format", "", "missing; the file is read as format 1", true},
      {"format 2", R"("format": 2, )",
       "format 2 is not one this game reads (it reads format 1); the file is not read", false},
      {"a format that is not a number", R"("format": "1", )",
       "expected a whole number, the file's format (1); the file is not read", false},
  };
  const std::string lampFile = Label("prefabs/t/lamp.json");
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    // The scene file itself.
    SceneFileResult scene = Load(R"({"name": "A"})", c.head);
    // Stays empty for format 1, where no line at all may be logged.
    std::vector<std::string> expected;
    if (c.problem) expected.push_back(Label() + ": format: " + c.problem);
    EXPECT_EQ(Errors(), expected);
    EXPECT_EQ(scene.roots.size(), c.read ? 1u : 0u);
    for (GameObject* r : scene.roots) Object::DestroyImmediate(r);

    // A template of that format, instanced from a sound scene file and built at run time; each
    // load reads the file again.
    log.Clear();
    // Overwrites the template of the previous pass under the same name.
    Template("t/lamp", R"({"name": "Lamp", "children": [{"name": "Bulb"}]})", c.head);
    // Uses the default head, so a format error in this half can come only from the template.
    SceneFileResult instance = Load(R"({"name": "B", "prefab": "t/lamp"})");
    ASSERT_EQ(instance.roots.size(), 1u);
    // The instance "B" is there either way; without a readable template it merely lacks the Bulb.
    EXPECT_EQ(instance.roots[0]->transform()->childCount(), c.read ? 1 : 0);
    GameObject* lamp = LoadTemplate("t/lamp");
    EXPECT_EQ(lamp != nullptr, c.read);
    const std::string unknown = "prefab: unknown template 't/lamp' (no readable " + lampFile + ")";
    expected.clear();
    // The scene load comes first, then LoadTemplate, and each gives the format line before its own
    // "unknown template" line. Format 2 therefore expects four lines, a missing format two, and
    // format 1 none.
    for (const std::string& asker : {Label() + ": /B: ", std::string("LoadTemplate: t/lamp: ")}) {
      if (c.problem) expected.push_back(lampFile + ": format: " + c.problem);
      if (!c.read) expected.push_back(asker + unknown);
    }
    EXPECT_EQ(Errors(), expected);
    // Stricter than loading: a template without a format is built, yet the check returns false for
    // it. Called after Errors() is compared, so nothing it logs can disturb that list.
    EXPECT_EQ(CheckTemplateFile(root_ / "prefabs/t/lamp.json"), c.problem == nullptr);
    Object::DestroyImmediate(instance.roots[0]);
    // Null in the passes where the template is not read.
    if (lamp) Object::DestroyImmediate(lamp);
  }
}

// Three layers meet here: t/lamp, t/desk which instances it, and the scene which instances t/desk.
// Each layer may set single fields deep inside the one below, and the fields it does not name must
// survive.
TEST_F(SceneFileTest, TemplatesNestWithOverridesMergedFieldByField) {
  // "../Bulb" is relative to Shade, so each instance should point at its own Bulb.
  Template("t/lamp", R"({"name": "Lamp", "components": [{"type": "Light", "intensity": 2}],
    "children": [{"name": "Bulb", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]},
                 {"name": "Shade", "components": [{"type": "Probe", "anchor": "../Bulb"}]}]})");
  Template("t/desk",
           R"({"name": "Desk", "components": [{"type": "BoxCollider", "size": [1, 0.1, 0.6]}],
    "children": [{"name": "Lamp", "prefab": "t/lamp", "position": [0.3, 0.1, 0],
                  "overrides": {"Bulb": {"active": false}}}]})");
  // Override keys are paths below the instance's root, and "Lamp/Shade" reaches through t/desk
  // into t/lamp. Desk 2 overrides nothing and shows whether Desk 1's changes leak into the shared
  // templates.
  SceneFileResult result = Load(R"(
    {"name": "Desk 1", "prefab": "t/desk", "position": [1, 0, 2],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Probe"}],
     "overrides": {"Lamp": {"components": [{"type": "Light", "color": "#ff0000"}]},
                   "Lamp/Shade": {"components": [{"type": "Probe", "other": "/Desk 1"}]}},
     "children": [{"name": "Chair"}]},
    {"name": "Desk 2", "prefab": "t/desk"})");
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(Errors().empty());

  GameObject* desk = At("/Desk 1");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->transform()->localPosition(), Vector3(1, 0, 2));
  ASSERT_EQ(desk->GetComponents<BoxCollider>().size(), 1u);  // merged, not added
  // The size comes from t/desk and isTrigger from the scene, both on the one collider.
  EXPECT_EQ(desk->GetComponent<BoxCollider>()->size(), Vector3(1, 0.1f, 0.6f));
  EXPECT_TRUE(desk->GetComponent<BoxCollider>()->isTrigger());
  EXPECT_NE(desk->GetComponent<Probe>(), nullptr);  // a type the root lacked is added
  EXPECT_EQ(desk->transform()->GetChild(1)->gameObject()->name, "Chair");  // after the template's

  GameObject* lamp = At("/Desk 1/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->transform()->localPosition(), Vector3(0.3f, 0.1f, 0));
  // Intensity 2 is from t/lamp; the scene's override names only the color.
  EXPECT_EQ(lamp->GetComponent<Light>()->intensity, 2.f);
  EXPECT_EQ(lamp->GetComponent<Light>()->color, (Color{1, 0, 0, 1}));
  // Switched off by the override in t/desk, not by the scene.
  EXPECT_FALSE(At("/Desk 1/Lamp/Bulb")->activeSelf());
  Probe* shade = At("/Desk 1/Lamp/Shade")->GetComponent<Probe>();
  EXPECT_EQ(shade->anchor.Get(), At("/Desk 1/Lamp/Bulb")->transform());
  // "/Desk 1" is an absolute path, followed from the top of the scene although it is set deep
  // inside a nested template.
  EXPECT_EQ(shade->other.Get(), desk);

  // The other instance is the templates as written.
  EXPECT_EQ(At("/Desk 2/Lamp")->GetComponent<Light>()->color, Color::White());
  EXPECT_FALSE(At("/Desk 2/Lamp/Bulb")->activeSelf());
  EXPECT_EQ(At("/Desk 2/Lamp/Shade")->GetComponent<Probe>()->anchor.Get(),
            At("/Desk 2/Lamp/Bulb")->transform());
}

// The error carries the file and path of the entry that closes the circle, "A again" in t/b, and
// not those of the scene that started the load.
TEST_F(SceneFileTest, ATemplateCycleIsReportedOnceAndTheInnerInstanceLeftOut) {
  Template("t/a", R"({"name": "A", "children": [{"name": "B", "prefab": "t/b"}]})");
  Template("t/b", R"({"name": "B", "children": [{"name": "A again", "prefab": "t/a"}]})");
  // Two instances walk the same cycle, yet one line is expected.
  SceneFileResult result =
      Load(R"({"name": "One", "prefab": "t/a"}, {"name": "Two", "prefab": "t/a"})");
  EXPECT_THAT(Errors(), ::testing::ElementsAre(Label("prefabs/t/b.json") +
                                               ": /B/A again: prefab: template cycle: t/a → t/b "
                                               "→ t/a; the inner instance is left out"));
  ASSERT_NE(At("/Two/B"), nullptr);
  // "A again" is missing altogether, unlike an object with an unknown template, which stays
  // without the template's content.
  EXPECT_EQ(At("/Two/B")->transform()->childCount(), 0);
}

// The paths in these lines begin with /Vase, the template's own root, because the problem belongs
// to the template file and not to V1, V2 or V3.
TEST_F(SceneFileTest, AProblemInATemplateIsReportedOnceHoweverManyInstancesThereAre) {
  Template("t/vase", R"({"name": "Vase", "components": [
    {"type": "Light", "intensity": "bright"}, {"type": "Probe", "anchor": "Lid"}]})");
  SceneFileResult result = Load(R"({"name": "V1", "prefab": "t/vase"},
                                   {"name": "V2", "prefab": "t/vase"},
                                   {"name": "V3", "prefab": "t/vase", "layer": "Water"})");
  EXPECT_FALSE(result.ok());
  const std::string file = Label("prefabs/t/vase.json");
  EXPECT_THAT(Errors(), ::testing::ElementsAre(file + ": /Vase: Light.intensity: expected a number",
                                               file + ": /Vase: Probe.anchor: no object at 'Lid'"));
  // An instance's own fields still apply when its template has errors.
  EXPECT_EQ(At("/V3")->layer, LayerMask::NameToLayer("Water"));
}

TEST_F(SceneFileTest, ReferencesAndEventCallsFollowTheirPaths) {
  // Covers each way to write a path: from the scene's top ("/House/..."), the object itself ("."),
  // and by way of the parent ("../Kitchen"). Hall names /Counter before Counter appears in the
  // file, so references may point forward.
  SceneFileResult result = Load(R"(
    {"name": "House", "children": [
      {"name": "Kitchen", "children": [{"name": "Stove"}, {"name": "Sink"}]},
      {"name": "Hall", "components": [
        {"type": "Probe", "anchor": "/House/Kitchen/Stove", "other": ".",
         "points": ["../Kitchen/Sink", "../Kitchen", null],
         "onPoke": [{"target": "/Counter", "component": "Probe", "method": "Add", "arg": 3},
                    {"target": "/Counter", "component": "Probe", "method": "Hit"}]}]}]},
    {"name": "Counter", "components": [{"type": "Probe"}]},
    {"name": "Eye", "components": [{"type": "Camera", "cullingMask": ["UI", "Doduze"]}]},
    {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider",
       "onValueChanged": [{"target": "/Counter", "component": "Probe", "method": "SetLevel"}]}]})");
  ASSERT_TRUE(result.ok());
  Probe* hall = At("/House/Hall")->GetComponent<Probe>();
  EXPECT_EQ(hall->anchor.Get(), At("/House/Kitchen/Stove")->transform());
  EXPECT_EQ(hall->other.Get(), At("/House/Hall"));
  // The null counts as an entry: it holds its place in the list as an empty reference.
  ASSERT_EQ(hall->points.size(), 3u);
  EXPECT_EQ(hall->points[0].Get(), At("/House/Kitchen/Sink")->transform());
  EXPECT_EQ(hall->points[1].Get(), At("/House/Kitchen")->transform());
  EXPECT_FALSE(hall->points[2]);

  EXPECT_EQ(At("/Eye")->GetComponent<Camera>()->cullingMask, LayerMask::GetMask({"UI", "Doduze"}));
  Probe* counter = At("/Counter")->GetComponent<Probe>();
  hall->onPoke.Invoke();
  EXPECT_EQ(counter->hits, 4);  // Add(3), then Hit()
  // The SetLevel call has no "arg" in the file, which is why the slider's 0.25 is passed on.
  At("/Volume")->GetComponent<Slider>()->SetValue(0.25f);
  EXPECT_EQ(counter->level, 0.25f);  // the event's own value
  // Calls by the name given in Probe::Describe, without an event; hits goes from 4 to 5.
  EXPECT_TRUE(CallMethod(*counter, "Hit"));
  EXPECT_EQ(counter->hits, 5);
}

TEST_F(SceneFileTest, ATemplateIsBuiltAtRunTimeAwakeUnderItsParent) {
  Template("t/lamp", R"({"name": "Lamp", "components": [{"type": "Light", "intensity": 2},
    {"type": "Probe", "anchor": "Bulb", "other": "/Room"}], "children": [{"name": "Bulb"}]})");
  // Created first because the template's Probe refers to "/Room" by its absolute path.
  GameObject* room = GameObject::Create("Room");
  Step();
  GameObject* lamp = LoadTemplate("t/lamp", room->transform());
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->transform()->parent(), room->transform());
  // Live as soon as LoadTemplate returns; no Step() comes in between.
  EXPECT_TRUE(lamp->GetComponent<Light>()->isLive());
  // A path without a leading slash starts at the object that holds the reference, so "Bulb" is its
  // child.
  EXPECT_EQ(lamp->GetComponent<Probe>()->anchor.Get(), lamp->transform()->Find("Bulb"));
  EXPECT_EQ(lamp->GetComponent<Probe>()->other.Get(), room);
  EXPECT_TRUE(Errors().empty());

  // No log.Clear() is needed before this, as the log was just shown to hold no errors.
  EXPECT_EQ(LoadTemplate("t/none"), nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], ::testing::HasSubstr("unknown template 't/none'"));
}

TEST_F(SceneFileTest, CheckingAFileReportsItsProblemsAndLeavesTheSceneAsItWas) {
  // One problem is a wrong type and the other a dangling reference, so the check has to resolve
  // references too, not just read fields.
  Write("scenes/t.json", R"({"format": 1, "scene": "T", "objects": [{"name": "A", "components": [
    {"type": "Probe", "anchor": "Nowhere"}, {"type": "Light", "intensity": false}]}]})");
  // Taken before the check, to show afterwards that no root was left in the active scene.
  const int roots = SceneManager::GetActiveScene().rootCount();
  EXPECT_FALSE(CheckSceneFile(SceneFile()));
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), roots);
  // Anything the check left behind would have its chance to log here; the count must stay at two.
  Step();
  EXPECT_EQ(Errors().size(), 2u);

  Template("t/ok", R"({"name": "Ok", "components": [{"type": "Light"}]})");
  log.Clear();
  // Takes the file's path, not the template name that LoadTemplate takes.
  EXPECT_TRUE(CheckTemplateFile(root_ / "prefabs/t/ok.json"));
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace hc::test
