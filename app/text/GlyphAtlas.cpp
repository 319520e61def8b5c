/*
 * Renders glyphs into one square coverage bitmap and turns laid-out text into screen quads that
 * sample it. BuildGlyphQuads shapes each line again, asks Get for each visible glyph at the final
 * pixel size, and stops when the atlas has no room. Get packs bitmaps left to right in rows and
 * raises the version when pixels change, so a texture copy can be compared with it.
 */
#include "app/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace hc {
namespace {

// The face takes the top 8 bits, the pixel size the next 16 and the glyph the low 32. Keys stay
// distinct only for faces below 256 and sizes below 65536.
uint64_t Key(int face, uint32_t glyph, int px) {
  return (static_cast<uint64_t>(face & 0xFF) << 56) | (static_cast<uint64_t>(px & 0xFFFF) << 40) |
         glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(int size)
    : size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), 0) {}

void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  entries_.clear();
  // Starting at 1 leaves an empty texel along the edges, as the gaps between glyphs do, so
  // filtering does not pick up a neighbour.
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  ++version_;
}

// Null means no room. A glyph that is blank or fails to render gets a stored entry of zero size,
// so it is not rendered again.
const GlyphAtlas::Entry* GlyphAtlas::Get(FontLibrary& fonts, int face, uint32_t glyph,
                                         int pixelSize) {
  const uint64_t key = Key(face, glyph, pixelSize);
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;

  FT_Face ft = fonts.face(face).ft;
  Entry e;
  // Light hinting snaps the glyph vertically only, so advances stay as shaping measured them.
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bm = ft->glyph->bitmap;
    e.width = static_cast<int>(bm.width);
    e.height = static_cast<int>(bm.rows);
    e.left = ft->glyph->bitmap_left;
    e.top = ft->glyph->bitmap_top;
    if (e.width > 0 && e.height > 0) {
      if (e.width + 2 > size_ || e.height + 2 > size_) return nullptr;
      // Starts a new row when the glyph and its gap do not fit: at size 64, pen 50 and width 20,
      // 50 + 20 + 1 = 71 is too wide.
      if (penX_ + e.width + 1 > size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
      }
      if (penY_ + e.height + 1 > size_) return nullptr;
      e.x = penX_;
      e.y = penY_;
      for (int row = 0; row < e.height; ++row) {
        // Rows are stepped by pitch, which can be larger than the width because of padding.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        std::copy(src, src + e.width,
                  &pixels_[static_cast<size_t>(e.y + row) * size_ + static_cast<size_t>(e.x)]);
      }
      penX_ += e.width + 1;
      rowHeight_ = std::max(rowHeight_, e.height);
      ++version_;
    }
  }
  return &entries_.emplace(key, e).first->second;
}

// On false, out keeps the quads added before the atlas filled up.
bool BuildGlyphQuads(FontLibrary& fonts, GlyphAtlas& atlas, const TextBlock& b,
                     std::vector<GlyphQuad>& out) {
  const int px = std::max(1, static_cast<int>(std::lround(b.fontSize * b.pixelsPerUnit)));
  const float ppu = b.pixelsPerUnit;
  const FontLibrary::Face& primary = fonts.face(fonts.PrimaryFace(b.family, b.style));
  const float lineHeight = b.layout.lineHeight * ppu;
  const float fontHeight = (primary.ascender + primary.descender) * static_cast<float>(px);
  const float blockHeight = lineHeight * static_cast<float>(b.layout.lines.size());
  // The block's top edge in the rectangle: upper, middle or lower by the alignment.
  const float top =
      b.rect.yMax() - (b.rect.height - blockHeight) * AlignmentFraction(b.alignment, 1);
  const float inv = 1.f / static_cast<float>(atlas.size());
  for (size_t i = 0; i < b.layout.lines.size(); ++i) {
    const TextLine& line = b.layout.lines[i];
    if (line.length == 0) continue;
    std::string_view text = b.text.substr(line.begin, line.length);
    const float lineTop = top - lineHeight * static_cast<float>(i);
    // The font's own height centred in the line; the baseline on a whole pixel.
    const float baseline = std::round(lineTop - (lineHeight - fontHeight) * 0.5f -
                                      primary.ascender * static_cast<float>(px));
    float pen =
        b.rect.xMin() + (b.rect.width - line.width * ppu) * AlignmentFraction(b.alignment, 0);
    pen = std::round(pen);
    for (const FontLibrary::Glyph& g : fonts.Shape(text, b.family, b.style)) {
      const unsigned char first =
          static_cast<unsigned char>(text[std::min<size_t>(g.cluster, text.size() - 1)]);
      // Control characters such as tabs draw nothing but still move the pen.
      const bool control = first < 0x20;
      if (!control) {
        const GlyphAtlas::Entry* e = atlas.Get(fonts, g.face, g.glyph, px);
        if (!e) return false;
        if (e->width > 0 && e->height > 0) {
          float x =
              std::round(pen + g.xOffset * static_cast<float>(px)) + static_cast<float>(e->left);
          float y = baseline + std::round(g.yOffset * static_cast<float>(px)) +
                    static_cast<float>(e->top);
          GlyphQuad q;
          q.min = {x, y - static_cast<float>(e->height)};
          q.max = {x + static_cast<float>(e->width), y};
          // Screen y grows upward while atlas rows run downward from the glyph's top, so the
          // quad's lower edge takes the larger v.
          q.uvMin = {static_cast<float>(e->x) * inv, static_cast<float>(e->y + e->height) * inv};
          q.uvMax = {static_cast<float>(e->x + e->width) * inv, static_cast<float>(e->y) * inv};
          out.push_back(q);
        }
      }
      // The pen keeps its fraction and only drawn positions are rounded, so errors do not add up:
      // advances of 7.4 from 0 place glyphs at 0, 7 and 15.
      pen += g.advance * static_cast<float>(px);
    }
  }
  return true;
}

}  // namespace hc
