#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

class EventSystemTest : public UiTest {
 protected:
  std::vector<std::string> HitNames(Vector2 at) {
    std::vector<std::string> out;
    for (const RaycastResult& r : EventSystem::current()->RaycastAll(at))
      out.push_back(r.gameObject->name);
    return out;
  }
};

TEST_F(EventSystemTest, TheRaycastFindsLiveTargetsTopMostFirst) {
  Canvas* hud = MakeCanvas("HUD", 0);
  Canvas* popup = MakeCanvas("Popup", 5);
  Canvas* late = MakeCanvas("Late", 0);  // same order as the HUD, later in the hierarchy
  Image* panel = MakeImage("Panel", hud->rectTransform(), {0, 0}, {400, 400});
  MakeImage("A", RectOf(panel), {50, 50}, {200, 200});
  Image* b = MakeImage("B", RectOf(panel), {100, 100}, {200, 200});
  MakeImage("Label", RectOf(panel), {100, 100}, {200, 200})->raycastTarget = false;
  MakeImage("Hidden", RectOf(panel), {100, 100}, {200, 200})->gameObject()->SetActive(false);
  MakeImage("Off", RectOf(panel), {100, 100}, {200, 200})->SetEnabled(false);
  MakeImage("Cover", popup->rectTransform(), {150, 150}, {50, 50});
  MakeImage("Strip", late->rectTransform(), {0, 160}, {400, 10});

  using V = std::vector<std::string>;
  EXPECT_EQ(HitNames({160, 155}), (V{"Cover", "B", "A", "Panel"}));
  EXPECT_EQ(HitNames({160, 165}), (V{"Cover", "Strip", "B", "A", "Panel"}));
  EXPECT_EQ(HitNames({75, 75}), (V{"A", "Panel"}));
  EXPECT_EQ(HitNames({600, 600}), V{});

  // Sibling order is drawing order: moved first, B goes under A.
  RectOf(b)->transform()->SetSiblingIndex(0);
  EXPECT_EQ(HitNames({120, 120}), (V{"A", "B", "Panel"}));
  // A canvas switched off takes its graphics with it; sorting order can lift a canvas.
  popup->SetEnabled(false);
  hud->sortingOrder = 10;
  EXPECT_EQ(HitNames({160, 165}), (V{"A", "B", "Panel", "Strip"}));
}

TEST_F(EventSystemTest, EachFingerAndThePointerKnowWhetherTheyAreOverUi) {
  Canvas* hud = MakeCanvas();
  MakeImage("Button", hud->rectTransform(), {0, 0}, {200, 200});
  EventSystem* es = EventSystem::current();

  InputDevice::TouchBegin(0, {900, 300});  // over the game view
  InputDevice::TouchBegin(1, {100, 100});  // over the button
  Step();
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  EXPECT_TRUE(es->IsPointerOverGameObject(1));
  EXPECT_FALSE(es->IsPointerOverGameObject());   // the pointer follows finger 0
  EXPECT_FALSE(es->IsPointerOverGameObject(7));  // not down at all

  Move(0, {150, 150});
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  EXPECT_TRUE(es->IsPointerOverGameObject());
  Up(1, {100, 100});
  EXPECT_TRUE(es->IsPointerOverGameObject(1));  // still answers in the frame it ends
  Step();
  EXPECT_FALSE(es->IsPointerOverGameObject(1));
}

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas* hud = MakeCanvas();
    Image* img = MakeImage("Grab", hud->rectTransform(), {100, 100}, {200, 100});
    button = img->gameObject()->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
    MakeImage("Icon", RectOf(button), {10, 10}, {50, 50});  // a child: its press bubbles up
  }
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, APressIsDownAndUpOverTheButton) {
  const Vector2 on{150, 150}, icon{120, 120}, off{700, 500};
  struct Case {
    const char* what;
    std::vector<Vector2> path;  // down at the first point, moved through the rest, up at the last
    bool interactable;
    int clicks;
  };
  const Case cases[] = {
      {"a tap", {on}, true, 1},
      {"a tap on its icon", {icon}, true, 1},
      {"a drag within the button", {on, icon, on}, true, 1},
      {"a touch that began elsewhere", {off, on}, true, 0},
      {"a touch that slid off", {on, off}, true, 0},
      {"a touch that slid off and came back", {on, off, on}, true, 1},
      {"a tap on a disabled button", {on}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    button->SetInteractable(c.interactable);
    Down(0, c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) Move(0, c.path[i]);
    EXPECT_EQ(clicks, 0);  // nothing until the finger lifts
    Up(0, c.path.back());
    EXPECT_EQ(clicks, c.clicks);
    Step();
  }
}

TEST_F(ButtonTest, ThePressedStateTintsTheButtonUntilTheFingerLifts) {
  auto* img = button->GetComponent<Image>();
  Down(3, {150, 150});
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(img->tint, button->colors.pressedColor);
  Move(3, {700, 500});
  EXPECT_TRUE(button->isPressed());
  Up(3, {700, 500});
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(img->tint, button->colors.normalColor);
  button->SetInteractable(false);
  EXPECT_EQ(img->tint, button->colors.disabledColor);
  EXPECT_FALSE(button->Press());
}

TEST_F(ButtonTest, APanelOverTheButtonTakesTheTouch) {
  Canvas* popup = MakeCanvas("Popup", 1);
  MakeImage("Dim", popup->rectTransform(), {0, 0}, {1280, 720});
  Down(0, {150, 150});
  Up(0, {150, 150});
  EXPECT_EQ(clicks, 0);
  popup->gameObject()->SetActive(false);
  Down(0, {150, 150});
  Up(0, {150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ACloneTakesItsOwnPresses) {
  GameObject* copy = Instantiate(button->gameObject(), RectOf(button)->parentRect()->transform());
  auto* copyButton = copy->GetComponent<Button>();
  RectOf(copyButton)->SetAnchoredPosition({600, 400});
  int copyClicks = 0;
  copyButton->onClick.Add([&] { ++copyClicks; });

  const Vector2 onCopy{620, 420};
  std::vector<RaycastResult> hits = EventSystem::current()->RaycastAll(onCopy);
  ASSERT_EQ(hits.size(), 2u);  // the copy's icon, then the copy itself
  EXPECT_TRUE(hits[0].gameObject->transform()->IsChildOf(copy->transform()));
  EXPECT_EQ(hits[1].gameObject, copy);

  Down(0, onCopy);
  Up(0, onCopy);
  EXPECT_EQ(copyClicks, 1);
  EXPECT_TRUE(EventSystem::current()->RaycastAll({150, 150}).back().gameObject ==
              button->gameObject());
}

// Engine services started for the first time from a click (the first sound played, say) join
// the frame's list of systems while that list is being walked.
template <int N>
struct CountingSystem final : EngineSystem {
  int frames = 0;
  void BeginFrame() override { ++frames; }
};

TEST_F(ButtonTest, AClickMayStartEngineSystems) {
  // One system after the UI's, so the walk has more to visit after the click.
  engine().System<CountingSystem<0>>();
  button->onClick.Add([this] {
    engine().System<CountingSystem<1>>();
    engine().System<CountingSystem<2>>();
    engine().System<CountingSystem<3>>();
    engine().System<CountingSystem<4>>();
    engine().System<CountingSystem<5>>();
  });
  Down(0, {150, 150});
  Up(0, {150, 150});
  ASSERT_EQ(clicks, 1);
  const int before = engine().System<CountingSystem<0>>().frames;
  Step(2);
  EXPECT_EQ(engine().System<CountingSystem<0>>().frames, before + 2);
  EXPECT_GE(engine().System<CountingSystem<5>>().frames, 2);
}

}  // namespace
}  // namespace hc::test
