#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/data/FieldsFwd.h"

namespace hc {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextSettings {
  std::string_view fontFamily;
  FontStyle style = FontStyle::Normal;
  float fontSize = 14;    // pixels per em, in canvas units
  float lineSpacing = 1;  // multiplies the font's line height
  float wrapWidth = 0;    // 0 or less: lines break only at '\n'
};

// One laid-out line: a byte range of the text (without the '\n' or trailing spaces) and
// how wide it is.
struct TextLine {
  size_t begin = 0;
  size_t length = 0;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // lines × lineHeight
  float lineHeight = 0;
};

// Breaks text into lines and measures it. Layouts size text with it, and the renderer must draw
// with the same breaks, so the desktop shell replaces the default with one built on its real
// fonts (FreeType, HarfBuzz shaping) through UiSystem::SetTextMeasurer.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TextLayout Layout(std::string_view utf8, const TextSettings& settings) const = 0;
};

// Used until real fonts are plugged in (headless tests, tools): fixed advances per kind of
// character, close enough to Noto Sans for layouts to come out roughly right:
//   Latin, Cyrillic, Greek and others 0.55 em, a space 0.3 em, CJK ideographs, kana, Hangul and
//   full-width forms 1 em, combining marks 0 (Vietnamese tone marks stack on their letter);
//   bold is 10 % wider; a line is 1.2 em high.
// Lines wrap greedily at spaces and between CJK characters; a word longer than the width is cut
// between characters. Trailing spaces do not count towards a line's width.
class ApproximateTextMeasurer final : public TextMeasurer {
 public:
  static constexpr float kLatinAdvance = 0.55f;
  static constexpr float kSpaceAdvance = 0.3f;
  static constexpr float kWideAdvance = 1.0f;
  static constexpr float kBoldWidening = 1.1f;
  static constexpr float kLineHeight = 1.2f;

  TextLayout Layout(std::string_view utf8, const TextSettings& settings) const override;
};

// One character as the line breaker sees it: where it starts in the text and how far it
// advances (a measurer fills in advances from its fonts).
struct TextUnit {
  size_t offset = 0;
  float advance = 0;
  bool space = false;    // ' ' or '\t': a line may break here and the space is then dropped
  bool newline = false;  // '\n': the line ends here
  bool wide = false;     // IsWideCodePoint: a line may break before and after it
};

// The characters of a text, one unit per code point, with no advances yet.
std::vector<TextUnit> SplitIntoUnits(std::string_view utf8);
// The line breaking every measurer shares, so the approximate and the real fonts break alike:
// greedy at spaces and between wide characters, a word longer than the width cut between
// characters (0 or less: only '\n' breaks); trailing spaces count neither in a line's bytes nor
// in its width.
TextLayout BreakLines(std::string_view utf8, const std::vector<TextUnit>& units, float wrapWidth,
                      float lineHeight);

// Reads the code point at `pos` and moves past it; a malformed sequence reads as U+FFFD and
// moves one byte on.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
// Ideographs, kana, Hangul and full-width forms: one em wide, a line may break before them.
bool IsWideCodePoint(char32_t c);
bool IsCombiningMark(char32_t c);

template <>
struct EnumNames<FontStyle> {
  static constexpr const char* name = "FontStyle";
  static constexpr EnumEntry<FontStyle> table[] = {{FontStyle::Normal, "Normal"},
                                                   {FontStyle::Bold, "Bold"},
                                                   {FontStyle::Italic, "Italic"},
                                                   {FontStyle::BoldAndItalic, "BoldAndItalic"}};
};

}  // namespace hc
