#include "SceneProbe.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace hc::test {
namespace {

// A loaded template with a button wired by data to its own probe, references inside its tree and
// one to an object outside it.
class CloneRemapTest : public SceneFileTest {
 protected:
  CloneRemapTest() {
    SceneFileResult result = Load(R"(
      {"name": "Outside"},
      {"name": "Crate", "components": [
         {"type": "RectTransform"}, {"type": "Image"},
         {"type": "Button", "targetGraphic": ".",
          "onClick": [{"target": ".", "component": "Probe", "method": "Hit"}]},
         {"type": "Probe", "anchor": "Handle", "other": "/Outside", "points": [".", "Handle"]}],
       "children": [{"name": "Handle"}]})");
    EXPECT_TRUE(result.ok());
    crate = At("/Crate");
  }
  GameObject* crate = nullptr;
};

TEST_F(CloneRemapTest, AClonedButtonCallsTheClonesOwnComponentsAndNotTheTemplatesHandler) {
  int templateHandler = 0;
  crate->GetComponent<Button>()->onClick.Add([&] { ++templateHandler; });

  GameObject* copy = Instantiate(crate);
  ASSERT_TRUE(copy->GetComponent<Button>()->Press());
  EXPECT_EQ(copy->GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(crate->GetComponent<Probe>()->hits, 0);
  EXPECT_EQ(templateHandler, 0);  // code-added calls stay with the template
  EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic.Get(), copy->GetComponent<Image>());

  ASSERT_TRUE(crate->GetComponent<Button>()->Press());
  EXPECT_EQ(crate->GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(templateHandler, 1);
  EXPECT_EQ(copy->GetComponent<Probe>()->hits, 1);
}

TEST_F(CloneRemapTest, ReferencesIntoTheTreeFollowTheCloneAndOnesOutsideStay) {
  crate->GetComponent<Probe>()->cached = crate->transform()->Find("Handle");
  GameObject* copy = Instantiate(crate);
  Probe* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->cached.Get(), copy->transform()->Find("Handle"));
  EXPECT_EQ(p->anchor.Get(), copy->transform()->Find("Handle"));
  EXPECT_EQ(p->other.Get(), At("/Outside"));
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[0].Get(), copy->transform());
  EXPECT_EQ(p->points[1].Get(), copy->transform()->Find("Handle"));
  // The template is untouched.
  EXPECT_EQ(crate->GetComponent<Probe>()->anchor.Get(), crate->transform()->Find("Handle"));

  // A clone of a clone re-points again, and a destroyed clone's calls go with it.
  GameObject* second = Instantiate(copy);
  EXPECT_EQ(second->GetComponent<Probe>()->anchor.Get(), second->transform()->Find("Handle"));
  Object::Destroy(copy);
  Step();
  ASSERT_TRUE(second->GetComponent<Button>()->Press());
  EXPECT_EQ(second->GetComponent<Probe>()->hits, 1);
}

TEST_F(CloneRemapTest, ACloneCarriesWiringItsCopyConstructorLeavesOut) {
  // The director's own copy takes its settings and bindings but none of its events: the table
  // brings the data-wired calls across.
  Write("cuts/door.json", R"({"duration": 1, "tracks": [
    {"name": "Door", "type": "activation", "clips": [{"start": 0, "end": 1}]}]})");
  SceneFileResult result = Load(R"({"name": "Cut", "components": [{"type": "Probe"},
    {"type": "PlayableDirector", "playableAsset": "cuts/door", "bindings": {"Door": "Door"},
     "signals": {"Boom": [{"target": ".", "component": "Probe", "method": "Add", "arg": 2}]}}],
    "children": [{"name": "Door"}]})");
  ASSERT_TRUE(result.ok());
  GameObject* cut = result.roots[0];
  EXPECT_EQ(cut->GetComponent<PlayableDirector>()->GetBinding("Door"),
            cut->transform()->Find("Door")->gameObject());

  GameObject* copy = Instantiate(cut);
  auto* director = copy->GetComponent<PlayableDirector>();
  EXPECT_EQ(director->GetBinding("Door"), copy->transform()->Find("Door")->gameObject());
  director->OnSignal("Boom").Invoke();
  EXPECT_EQ(copy->GetComponent<Probe>()->hits, 2);
  EXPECT_EQ(cut->GetComponent<Probe>()->hits, 0);
}

}  // namespace
}  // namespace hc::test
