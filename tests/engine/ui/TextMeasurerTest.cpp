/*
 * Checks how text is split into lines and measured, first by calling the approximate measurer
 * directly, then through a UI layout. The direct tests fill a TextSettings, call Layout and
 * compare the returned lines, widths and height with hand-computed pixels. The last test hands
 * UiSystem a measurer with fixed sizes, rebuilds a fitted label and reads its rectangle. It then
 * passes null and rebuilds again, which brings the approximation back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace hc::test {
namespace {

// A line's begin and length count bytes, not characters, so they can go straight to substr. For
// "你好世界" cut in two, the second line begins at 6, because each ideograph takes three bytes in
// UTF-8.
std::vector<std::string> LinesOf(const std::string& text, const TextLayout& layout) {
  std::vector<std::string> out;
  for (const TextLine& l : layout.lines) out.push_back(text.substr(l.begin, l.length));
  return out;
}

// At size 10 a letter is 5.5 px and an ideograph 10 px. A wrap of 30 takes five letters (27.5 px)
// but not six (33 px), and a wrap of 25 takes two ideographs. In "好abc" the word stays whole:
// "abc" needs 16.5 px and fits a 20 px line of its own.
TEST(ApproximateTextMeasurerTest, BreaksLinesAtSpacesBetweenIdeographsAndInsideLongWords) {
  struct Case {
    const char* what;
    std::string text;
    float size, wrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no wrap keeps one line", "aaaa bbbb cccc", 10, 0, {"aaaa bbbb cccc"}},
      // 5.5 px letters, 3 px spaces: "aaaa bbbb" is 47 px, one more word would be 72.
      {"words move to the next line", "aaaa bbbb cccc", 10, 60, {"aaaa bbbb", "cccc"}},
      {"the space a wrap breaks at is dropped", "aaaa   bbbb", 10, 30, {"aaaa", "bbbb"}},
      {"a newline always breaks", "one\ntwo\n", 10, 0, {"one", "two", ""}},
      {"a word wider than the line is cut", "abcdefghij", 10, 30, {"abcde", "fghij"}},
      {"ideographs break anywhere", "你好世界", 10, 25, {"你好", "世界"}},
      {"latin after an ideograph may break too", "好abc", 10, 20, {"好", "abc"}},
      {"empty text has no lines", "", 10, 50, {}},
  };
  ApproximateTextMeasurer m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSettings s;
    s.fontSize = c.size;
    s.wrapWidth = c.wrap;
    TextLayout layout = m.Layout(c.text, s);
    EXPECT_EQ(LinesOf(c.text, layout), c.lines);
    // A wrap of 0 means no limit, so comparing widths with it would fail for every line that has
    // text.
    if (c.wrap > 0) {
      for (const TextLine& l : layout.lines) EXPECT_LE(l.width, c.wrap);
    }
    // The 12 px is 1.2 times the font size of 10 that all the cases share; a case with another
    // size needs another factor. The closing newline in "one\ntwo\n" adds an empty third line,
    // giving 36 px.
    EXPECT_FLOAT_EQ(layout.height, 12.f * static_cast<float>(c.lines.size()));
  }
}

TEST(ApproximateTextMeasurerTest, WidthsFollowTheKindOfCharacter) {
  ApproximateTextMeasurer m;
  TextSettings s;
  s.fontSize = 20;
  EXPECT_FLOAT_EQ(m.Layout("Hello", s).width, 55);
  EXPECT_FLOAT_EQ(m.Layout("你好世界", s).width, 80);
  EXPECT_FLOAT_EQ(m.Layout("한국어", s).width, 60);
  // A decomposed "ế" (e, circumflex, acute) is as wide as a plain "e".
  EXPECT_FLOAT_EQ(m.Layout("e\xCC\x82\xCC\x81", s).width, m.Layout("e", s).width);
  s.style = FontStyle::Bold;
  EXPECT_FLOAT_EQ(m.Layout("Hello", s).width, 55 * 1.1f);
  // Broken UTF-8 measures as one replacement character per bad byte, never past the end.
  s.style = FontStyle::Normal;
  EXPECT_FLOAT_EQ(m.Layout("a\xE4\xBD", s).width, 3 * 11);
}

class TextMeasuringTest : public UiTest {};

// A stand-in for the desktop's real fonts: every character is 10 px, lines are 30 px.
class FixedMeasurer final : public TextMeasurer {
 public:
  TextLayout Layout(std::string_view text, const TextSettings&) const override {
    TextLayout l;
    l.lineHeight = 30;
    l.lines.push_back({0, text.size(), 10.f * static_cast<float>(text.size())});
    l.width = l.lines[0].width;
    l.height = 30;
    return l;
  }
};

// The label's size comes from its fitter, so each change of measurer is followed by a forced
// rebuild before the rectangle is read. "Fish" gives 4 × 10 by 30 px with the fixed measurer.
TEST_F(TextMeasuringTest, TheShellsMeasurerSizesTextInLayouts) {
  Canvas* canvas = MakeCanvas();
  RectTransform* label = RectTransform::Create("Label", canvas->rectTransform());
  label->gameObject()->AddComponent<Text>()->SetText("Fish");
  auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  UiSystem::Get().SetTextMeasurer(std::make_unique<FixedMeasurer>());
  LayoutRebuilder::ForceRebuildLayoutImmediate(label);
  EXPECT_EQ(label->rect().size(), Vector2(40, 30));

  UiSystem::Get().SetTextMeasurer(nullptr);  // back to the approximation: 4 × 7.7 px, 16.8 px
  LayoutRebuilder::ForceRebuildLayoutImmediate(label);
  EXPECT_NEAR(label->rect().width, 4 * 14 * 0.55f, 1e-3);
  EXPECT_NEAR(label->rect().height, 14 * 1.2f, 1e-3);
}

}  // namespace
}  // namespace hc::test
