#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/text/FontLibrary.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace hc {

// Glyphs rasterized by FreeType at the pixel size they are drawn at (so text is sharp at any
// window size), packed in rows into one 8-bit coverage image that the GPU samples.
class GlyphAtlas {
 public:
  struct Entry {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, rows counted from the top
    int left = 0, top = 0;  // bitmap offset from the pen, pixels (top: above the baseline)
  };

  explicit GlyphAtlas(int size = 2048);

  // The glyph at this pixel size, rasterized on first use. Null when the atlas is full: the caller
  // clears it and draws again.
  const Entry* Get(FontLibrary& fonts, int face, uint32_t glyph, int pixelSize);
  void Clear();

  int size() const { return size_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Bumped whenever pixels change, so the GPU copy knows to follow.
  uint64_t version() const { return version_; }

 private:
  int size_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Entry> entries_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  uint64_t version_ = 1;
};

// One glyph to draw: where on the screen (pixels, origin bottom-left) and where in the atlas
// (texture coordinates, v from the atlas's top row down).
struct GlyphQuad {
  Vector2 min{0}, max{0};
  Vector2 uvMin{0}, uvMax{0};
};

// Places the lines of a laid-out text (from the UI's measurer) in a rectangle given in pixels,
// `pixelsPerUnit` screen pixels to a canvas unit, by the text's alignment.
struct TextBlock {
  std::string_view text;
  TextLayout layout;
  std::string_view family;
  FontStyle style = FontStyle::Normal;
  float fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  Rect rect;  // pixels
  float pixelsPerUnit = 1;
};

// Appends a quad per visible glyph; returns false when the atlas filled up on the way (clear it
// and build again).
bool BuildGlyphQuads(FontLibrary& fonts, GlyphAtlas& atlas, const TextBlock& block,
                     std::vector<GlyphQuad>& out);

}  // namespace hc
