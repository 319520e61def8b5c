#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

class LayoutTest : public UiTest {
 protected:
  // A quest list pinned 100 px in from the top-left corner, 400 px wide, growing downwards with
  // its lines: padding 10 left and right, 20 top and bottom, 5 between lines of 20 px text.
  void BuildList() {
    Canvas* canvas = MakeCanvas();
    list = RectTransform::Create("List", canvas->rectTransform());
    list->SetAnchors({0, 1}, {0, 1});
    list->SetPivot({0, 1});
    list->SetAnchoredPosition({100, -100});
    list->SetSizeDelta({400, 0});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 20};
    group->spacing = 5;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (const char* word : {"One", "Two", "Three"}) {
      Text* t = RectTransform::Create(word, list)->gameObject()->AddComponent<Text>();
      t->SetFontSize(20);
      t->SetText(word);
      lines.push_back(t);
    }
  }

  RectTransform* list = nullptr;
  std::vector<Text*> lines;
};

// The approximate measurer gives 20 px text a 24 px line.
constexpr float kLine = 24;

TEST_F(LayoutTest, AVerticalLayoutPlacesThreeLinesAfterForceRebuild) {
  BuildList();
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  const float top = 720 - 100 - 20;  // the list's top edge, less the top padding
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Stretched across the inner width, stacked downwards one line and one spacing apart.
    ExpectRectNear(RectOf(lines[i])->screenRect(),
                   {110, top - i * (kLine + 5) - kLine, 380, kLine});
  }
  const float height = 20 + 3 * kLine + 2 * 5 + 20;
  ExpectRectNear(list->screenRect(), {100, 620 - height, 400, height});
}

TEST_F(LayoutTest, ChangesAreLaidOutAgainAtTheEndOfTheFrame) {
  BuildList();
  Step();  // the new list was marked: laid out at the end of the first frame
  const float secondTop = RectOf(lines[1])->screenRect().yMax();
  EXPECT_FLOAT_EQ(secondTop, 720 - 100 - 20 - kLine - 5);

  // The first line now wraps onto a second line: nothing moves until the frame ends.
  lines[0]->SetText("the quick brown fox jumps over the lazy dog again");
  EXPECT_FLOAT_EQ(RectOf(lines[1])->screenRect().yMax(), secondTop);
  Step();
  EXPECT_EQ(lines[0]->Layout().lines.size(), 2u);
  EXPECT_FLOAT_EQ(RectOf(lines[0])->screenRect().height, 2 * kLine);
  EXPECT_FLOAT_EQ(RectOf(lines[1])->screenRect().yMax(), secondTop - kLine);

  // A hidden line leaves the column: the third takes the second's place, the list shrinks.
  const float thirdTop = RectOf(lines[2])->screenRect().yMax();
  const float listHeight = list->screenRect().height;
  lines[1]->gameObject()->SetActive(false);
  Step();
  EXPECT_FLOAT_EQ(RectOf(lines[2])->screenRect().yMax(), thirdTop + kLine + 5);
  EXPECT_FLOAT_EQ(list->screenRect().height, listHeight - kLine - 5);
}

TEST_F(LayoutTest, AHorizontalLayoutSharesTheRowByPreferredAndFlexibleSizes) {
  struct Case {
    const char* what;
    float rowWidth;
    bool forceExpand;
    TextAnchor alignment;
    float x[3], width[3];  // expected, relative to the row's left edge
  };
  const Case cases[] = {
      {"room to spare is shared out evenly",
       600,
       true,
       TextAnchor::UpperLeft,
       {0, 150, 350},
       {150, 200, 250}},
      {"without expansion the row is centred",
       600,
       false,
       TextAnchor::MiddleCenter,
       {150, 200, 300},
       {50, 100, 150}},
      {"short of room each child gives up the same share",
       200,
       false,
       TextAnchor::UpperLeft,
       {0, 200.f / 6, 100},
       {200.f / 6, 200.f / 3, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas->rectTransform(), {0, 0}, {c.rowWidth, 80});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = c.forceExpand;
    group->childAlignment = c.alignment;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
      kids[i] = RectTransform::Create("Cell", row);
      kids[i]->gameObject()->AddComponent<LayoutElement>()->preferredSize = {50.f * (i + 1), -1};
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      Rect r = kids[i]->screenRect();
      EXPECT_NEAR(r.x, c.x[i], 0.01);
      EXPECT_NEAR(r.width, c.width[i], 0.01);
      EXPECT_NEAR(r.height, 80, 0.01);  // stretched across the row
    }
    Destroy(canvas->gameObject());
    Step();
  }
}

}  // namespace
}  // namespace hc::test
