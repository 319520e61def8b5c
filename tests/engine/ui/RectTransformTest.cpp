#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

class RectTransformTest : public UiTest {
 protected:
  // A HUD designed at 1920×1080: a button in the top-right corner, a bar stretched along the
  // bottom (built from offsets) and a panel in the middle.
  void BuildHud(float match) {
    Canvas* canvas = MakeCanvas("HUD");
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = match;
    RectTransform* root = canvas->rectTransform();

    corner = RectTransform::Create("Pause", root);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-40, -40});
    corner->SetSizeDelta({200, 100});

    bar = RectTransform::Create("Bar", root);
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetOffsetMin({20, 10});
    bar->SetOffsetMax({-20, 60});

    panel = RectTransform::Create("Panel", root);
    panel->SetSizeDelta({600, 400});
  }

  RectTransform* corner = nullptr;
  RectTransform* bar = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(RectTransformTest, AnchoredLayoutFollowsTheScreenSize) {
  using Mode = Canvas::ScreenMatchMode;
  struct Case {
    int width, height;
    float match;
    Rect corner, bar, panel;  // expected screen rectangles in pixels
    Mode mode = Mode::MatchWidthOrHeight;
  };
  const float third = 1.f / 3.f;
  const Case cases[] = {
      // The reference itself: canvas units are pixels.
      {1920, 1080, 1, {1680, 940, 200, 100}, {20, 10, 1880, 50}, {660, 340, 600, 400}},
      // A smaller screen of the same shape: everything shrinks by 2/3.
      {1280,
       720,
       1,
       {1120, 626 + 2 * third, 133 + third, 66 + 2 * third},
       {13 + third, 6 + 2 * third, 1253 + third, 33 + third},
       {440, 226 + 2 * third, 400, 266 + 2 * third}},
      // A wider phone matched on height: same scale, the corner and the bar's end move out.
      {2400, 1080, 1, {2160, 940, 200, 100}, {20, 10, 2360, 50}, {900, 340, 600, 400}},
      // The same phone matched on width: scale 1.25.
      {2400, 1080, 0, {2100, 905, 250, 125}, {25, 12.5f, 2350, 62.5f}, {825, 290, 750, 500}},
      // Expand on a wide phone scales by the height (the tighter axis), whatever the match.
      {2400,
       1080,
       0,
       {2160, 940, 200, 100},
       {20, 10, 2360, 50},
       {900, 340, 600, 400},
       Mode::Expand},
      // Expand at 4:3 scales by the width: a canvas of 1920×1440 at 0.75, room above and below.
      {1440,
       1080,
       1,
       {1260, 975, 150, 75},
       {15, 7.5f, 1410, 37.5f},
       {495, 390, 450, 300},
       Mode::Expand},
      // Shrink takes the looser axis: the wide phone at 1.25, as if matched on width.
      {2400,
       1080,
       1,
       {2100, 905, 250, 125},
       {25, 12.5f, 2350, 62.5f},
       {825, 290, 750, 500},
       Mode::Shrink},
  };
  BuildHud(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match
                                    << " mode " << static_cast<int>(c.mode));
    panel->canvas()->matchWidthOrHeight = c.match;
    panel->canvas()->screenMatchMode = c.mode;
    InputDevice::SetScreen(c.width, c.height, 96);
    ExpectRectNear(corner->screenRect(), c.corner);
    ExpectRectNear(bar->screenRect(), c.bar);
    ExpectRectNear(panel->screenRect(), c.panel);
    // A frame (the UI system's own sync) changes nothing.
    Step();
    ExpectRectNear(corner->screenRect(), c.corner);
    if (c.match == 1 && c.mode == Mode::MatchWidthOrHeight)
      ExpectRectNear(corner->canvasRect(),
                     {1680 + (c.width * 1080.f / c.height - 1920), 940, 200, 100});
  }
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
  InputDevice::SetScreen(1920, 1080, 96);
  BuildHud(1);
  EXPECT_EQ(bar->sizeDelta(), Vector2(-40, 50));
  EXPECT_EQ(bar->offsetMin(), Vector2(20, 10));
  EXPECT_EQ(bar->offsetMax(), Vector2(-20, 60));
  bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 80);
  ExpectRectNear(bar->screenRect(), {20, 1080 - 30 - 80, 1880, 80});
  corner->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_EQ(corner->sizeDelta(), Vector2(300, 100));
}

TEST_F(RectTransformTest, MovesMadeOnTheTransformAreFoldedIntoTheAnchoredPosition) {
  InputDevice::SetScreen(1920, 1080, 96);
  BuildHud(1);
  // A tween moving the button by its world position (screen pixels under this canvas).
  corner->transform()->SetPosition({1000, 500, 0});
  EXPECT_NEAR(corner->anchoredPosition().x, 1000 - 1920, 1e-3);
  EXPECT_NEAR(corner->anchoredPosition().y, 500 - 1080, 1e-3);
  ExpectRectNear(corner->screenRect(), {800, 400, 200, 100});
  // The move now belongs to the anchors: a wider screen carries the button along.
  InputDevice::SetScreen(2400, 1080, 96);
  ExpectRectNear(corner->screenRect(), {1280, 400, 200, 100});

  // Re-parenting in place keeps it on screen, measured from the new parent's anchors.
  RectTransform* holder = RectTransform::Create("Holder", panel);
  corner->transform()->SetParent(holder->transform(), true);
  ExpectRectNear(corner->screenRect(), {1280, 400, 200, 100});
  holder->SetAnchoredPosition({10, 0});
  ExpectRectNear(corner->screenRect(), {1290, 400, 200, 100});

  // Set from code after a move, the anchored position wins.
  corner->transform()->SetPosition({5, 5, 0});
  corner->SetAnchoredPosition({0, 0});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(Vector2(corner->transform()->localPosition()), Vector2(50, 50));  // holder's corner
}

TEST_F(RectTransformTest, ACopyPlacedUnderAnotherParentKeepsItsChildrenOnTheirAnchors) {
  InputDevice::SetScreen(1920, 1080, 96);
  BuildHud(1);
  // A row template with a label pinned to its top and a tag to its bottom, resized while it is
  // parked hidden (its children last placed themselves in the old size); copies of it go into
  // the panel.
  RectTransform* holder = RectTransform::Create("Holder", panel);
  holder->SetSizeDelta({10, 10});
  RectTransform* row = RectTransform::Create("Row", holder);
  RectTransform* top = RectTransform::Create("Top", row);
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  top->SetPivot({0.5f, 1});
  top->SetAnchoredPosition({0, -10});
  top->SetSizeDelta({150, 130});
  RectTransform* bottom = RectTransform::Create("Bottom", row);
  bottom->SetAnchors({0.5f, 0}, {0.5f, 0});
  bottom->SetPivot({0.5f, 0});
  bottom->SetAnchoredPosition({0, 8});
  bottom->SetSizeDelta({130, 48});
  Step();
  row->gameObject()->SetActive(false);
  row->SetSizeDelta({170, 200});

  GameObject* copy = Instantiate(row->gameObject());
  copy->transform()->SetParent(panel->transform(), false);
  copy->SetActive(true);
  Step();
  const Rect r = RectOf(copy->transform())->screenRect();
  const Rect t = RectOf(copy->transform()->Find("Top"))->screenRect();
  const Rect b = RectOf(copy->transform()->Find("Bottom"))->screenRect();
  EXPECT_NEAR(t.yMax(), r.yMax() - 10, 1e-3);
  EXPECT_NEAR(b.yMin(), r.yMin() + 8, 1e-3);
  EXPECT_NEAR(t.center().x, r.center().x, 1e-3);
}

TEST_F(RectTransformTest, LocalScaleAndRotationComeFromTheTransform) {
  Canvas* canvas = MakeCanvas();
  RectTransform* r = MakeRect("Card", canvas->rectTransform(), {400, 300}, {200, 100});
  r->SetPivot({0.5f, 0.5f});
  r->SetAnchoredPosition({500, 350});  // centre at (500, 350)
  r->transform()->SetLocalScale({2, 2, 1});
  ExpectRectNear(r->screenRect(), {300, 250, 400, 200});

  r->transform()->SetLocalScale({1, 1, 1});
  r->transform()->SetLocalEulerAngles({0, 0, 90});
  ExpectRectNear(r->screenRect(), {450, 250, 100, 200});
  // Inside the turned card, not inside where it lay before, and the other way round.
  EXPECT_TRUE(r->ContainsScreenPoint({500, 430}));
  EXPECT_FALSE(r->ContainsScreenPoint({580, 350}));
}

}  // namespace
}  // namespace hc::test
