#include "engine/ui/TextMeasurer.h"

#include <algorithm>

namespace hc {

char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  constexpr char32_t kBad = 0xFFFD;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return kBad;
  }
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(pos + k);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kBad;
    }
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMinForLength[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kBad;
  }
  pos += extra + 1;
  return c;
}

bool IsWideCodePoint(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||  // Hangul initial consonants
         (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, punctuation
         (c >= 0x3041 && c <= 0x33FF) ||  // kana, CJK symbols
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
         (c >= 0xA960 && c <= 0xA97F) ||  // Hangul Jamo extended
         (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0x20000 && c <= 0x3FFFD);  // supplementary ideographs
}

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

std::vector<TextUnit> SplitIntoUnits(std::string_view text) {
  std::vector<TextUnit> out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    TextUnit u;
    u.offset = pos;
    char32_t c = DecodeUtf8(text, pos);
    u.space = c == ' ' || c == '\t';
    u.newline = c == '\n';
    u.wide = IsWideCodePoint(c);
    out.push_back(u);
  }
  return out;
}

TextLayout ApproximateTextMeasurer::Layout(std::string_view text, const TextSettings& s) const {
  float size = std::max(s.fontSize, 0.f);
  bool bold = s.style == FontStyle::Bold || s.style == FontStyle::BoldAndItalic;
  float em = size * (bold ? kBoldWidening : 1.f);
  std::vector<TextUnit> units = SplitIntoUnits(text);
  for (TextUnit& u : units) {
    size_t pos = u.offset;
    char32_t c = DecodeUtf8(text, pos);
    if (c == '\r' || u.newline || IsCombiningMark(c) || c == 0x200B)
      u.advance = 0;
    else if (u.space)
      u.advance = kSpaceAdvance * em;
    else if (u.wide)
      u.advance = kWideAdvance * em;
    else
      u.advance = kLatinAdvance * em;
  }
  return BreakLines(text, units, s.wrapWidth, size * kLineHeight * std::max(s.lineSpacing, 0.f));
}

TextLayout BreakLines(std::string_view text, const std::vector<TextUnit>& glyphs, float wrapWidth,
                      float lineHeight) {
  TextLayout out;
  out.lineHeight = lineHeight;
  if (text.empty() || glyphs.empty()) return out;
  const size_t n = glyphs.size();
  auto byteAt = [&](size_t i) { return i < n ? glyphs[i].offset : text.size(); };
  auto emit = [&](size_t from, size_t to, float width) {
    out.lines.push_back({byteAt(from), byteAt(to) - byteAt(from), width});
    out.width = std::max(out.width, width);
  };
  const bool wrap = wrapWidth > 0;
  // A hair of slack, so a rectangle sized to a text's own preferred width does not wrap it.
  const float limit = wrapWidth + 1e-3f;

  size_t i = 0;
  for (;;) {
    size_t start = i;
    float w = 0;             // width so far, trailing spaces included
    float wVisible = 0;      // width up to the last non-space
    size_t visibleEnd = i;   // just past the last non-space
    size_t breakAt = start;  // where the next line would start after a break (start: none yet)
    size_t breakEnd = start;
    float wBreak = 0;
    size_t j = start;
    bool wrapped = false;
    for (; j < n && !glyphs[j].newline; ++j) {
      const TextUnit& g = glyphs[j];
      if (g.space) {
        breakAt = j;
        breakEnd = visibleEnd;
        wBreak = wVisible;
        w += g.advance;
        continue;
      }
      bool afterWide = j > start && glyphs[j - 1].wide;
      if ((g.wide || afterWide) && j > start && !glyphs[j - 1].space) {
        breakAt = breakEnd = j;
        wBreak = wVisible;
      }
      if (wrap && j > start && w + g.advance > limit) {
        if (breakAt > start && breakEnd > start) {
          emit(start, breakEnd, wBreak);
          i = breakAt;
        } else {
          emit(start, visibleEnd > start ? visibleEnd : j, wVisible);
          i = j;
        }
        wrapped = true;
        break;
      }
      w += g.advance;
      wVisible = w;
      visibleEnd = j + 1;
    }
    if (wrapped) {
      while (i < n && glyphs[i].space) ++i;  // the wrap eats the spaces it broke at
      if (i >= n) break;
      continue;
    }
    emit(start, visibleEnd, wVisible);
    if (j >= n) break;
    i = j + 1;  // past the '\n'; a text ending in '\n' gets an empty last line
  }
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  return out;
}

}  // namespace hc
