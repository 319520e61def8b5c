/*
 * Computes a text's layout by shaping each paragraph, adding the glyph advances to the text's
 * units and letting BreakLines choose the breaks. Results are cached by the text and the settings
 * used here, and the cache is emptied when full.
 */
#include "app/text/FontTextMeasurer.h"

#include <algorithm>

namespace hc {
namespace {

constexpr size_t kLayoutCacheEntries = 1024;

}  // namespace

TextLayout FontTextMeasurer::Layout(std::string_view text, const TextSettings& s) const {
  auto key = std::make_tuple(std::string(text), std::string(s.fontFamily),
                             static_cast<int>(s.style), s.fontSize, s.lineSpacing, s.wrapWidth);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  const float size = std::max(s.fontSize, 0.f);
  const FontLibrary::Face& primary = fonts_.face(fonts_.PrimaryFace(s.fontFamily, s.style));
  // Fallback faces do not change the line height, since only the primary face counts.
  const float lineHeight = size * (primary.ascender + primary.descender + primary.lineGap) *
                           std::max(s.lineSpacing, 0.f);

  // Advances per character, each paragraph shaped whole; a cluster's advance goes to its first
  // character. The breaking itself is the UI's, so real and approximate fonts break alike.
  std::vector<TextUnit> units = SplitIntoUnits(text);
  size_t paragraph = 0;
  while (paragraph < text.size()) {
    size_t end = text.find('\n', paragraph);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(paragraph, end - paragraph);
    if (!line.empty()) {
      for (const FontLibrary::Glyph& g : fonts_.Shape(line, s.fontFamily, s.style)) {
        // Clusters count from the paragraph's start, so its offset is added: in "ab\ncd", cluster
        // 1 of the second paragraph is unit offset 3 + 1 = 4. The search needs units sorted by
        // offset, and += gathers several glyphs of one cluster.
        auto it = std::lower_bound(units.begin(), units.end(), paragraph + g.cluster,
                                   [](const TextUnit& u, size_t off) { return u.offset < off; });
        if (it != units.end()) it->advance += g.advance * size;
      }
    }
    paragraph = end + 1;
  }

  TextLayout out = BreakLines(text, units, s.wrapWidth, lineHeight);
  if (cache_.size() >= kLayoutCacheEntries) cache_.clear();
  cache_.emplace(std::move(key), out);
  return out;
}

}  // namespace hc
