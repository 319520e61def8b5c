#include "app/text/FontTextMeasurer.h"

#include <algorithm>

namespace hc {
namespace {

constexpr size_t kLayoutCacheEntries = 1024;

struct Unit {
  size_t offset;
  float advance;
  bool space, newline, wide;
};

}  // namespace

TextLayout FontTextMeasurer::Layout(std::string_view text, const TextSettings& s) const {
  auto key = std::make_tuple(std::string(text), std::string(s.fontFamily), static_cast<int>(s.style), s.fontSize,
                             s.lineSpacing, s.wrapWidth);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  TextLayout out;
  const float size = std::max(s.fontSize, 0.f);
  const FontLibrary::Face& primary = fonts_.face(fonts_.PrimaryFace(s.fontFamily, s.style));
  out.lineHeight = size * (primary.ascender + primary.descender + primary.lineGap) * std::max(s.lineSpacing, 0.f);

  // Advances per character, each paragraph shaped whole; a cluster's advance goes to its first
  // character.
  std::vector<Unit> units;
  size_t paragraph = 0;
  while (paragraph <= text.size()) {
    size_t end = text.find('\n', paragraph);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(paragraph, end - paragraph);
    const size_t first = units.size();
    size_t pos = 0;
    while (pos < line.size()) {
      size_t at = pos;
      char32_t c = DecodeUtf8(line, pos);
      units.push_back({paragraph + at, 0.f, c == ' ' || c == '\t', false, IsWideCodePoint(c)});
    }
    if (!line.empty()) {
      for (const FontLibrary::Glyph& g : fonts_.Shape(line, s.fontFamily, s.style)) {
        auto it = std::lower_bound(units.begin() + static_cast<long>(first), units.end(), paragraph + g.cluster,
                                   [](const Unit& u, size_t off) { return u.offset < off; });
        if (it != units.end()) it->advance += g.advance * size;
      }
    }
    if (end >= text.size()) break;
    units.push_back({end, 0.f, false, true, false});
    paragraph = end + 1;
  }
  if (text.empty()) return out;

  const size_t n = units.size();
  auto byteAt = [&](size_t i) { return i < n ? units[i].offset : text.size(); };
  auto emit = [&](size_t from, size_t to, float width) {
    out.lines.push_back({byteAt(from), byteAt(to) - byteAt(from), width});
    out.width = std::max(out.width, width);
  };
  const bool wrap = s.wrapWidth > 0;
  size_t i = 0;
  for (;;) {
    const size_t start = i;
    float w = 0, wVisible = 0, wBreak = 0;
    size_t breakAt = 0;
    size_t j = start;
    bool wrapped = false;
    for (; j < n && !units[j].newline; ++j) {
      const Unit& u = units[j];
      if (u.space) {
        breakAt = j;
        wBreak = wVisible;
        w += u.advance;
        continue;
      }
      if (j > start && (u.wide || units[j - 1].wide) && !units[j - 1].space) {
        breakAt = j;
        wBreak = wVisible;
      }
      if (wrap && j > start && w + u.advance > s.wrapWidth) {
        if (breakAt > start) {
          emit(start, breakAt, wBreak);
          i = breakAt;
        } else {
          emit(start, j, wVisible);
          i = j;
        }
        wrapped = true;
        break;
      }
      w += u.advance;
      wVisible = w;
    }
    if (wrapped) {
      while (i < n && units[i].space) ++i;
      if (i >= n) break;
      continue;
    }
    emit(start, j, wVisible);
    if (j >= n) break;
    i = j + 1;
  }
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  if (cache_.size() >= kLayoutCacheEntries) cache_.clear();
  cache_.emplace(std::move(key), out);
  return out;
}

}  // namespace hc
