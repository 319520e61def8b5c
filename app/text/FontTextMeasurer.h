#pragma once

#include <map>
#include <string>
#include <tuple>

#include "app/text/FontLibrary.h"
#include "engine/ui/TextMeasurer.h"

namespace hc {

// Measures and breaks text with the real fonts, so layouts and the drawn text agree. Lines break
// as the approximate measurer breaks them (greedily at spaces and between CJK characters, a word
// longer than the width between characters), with widths from HarfBuzz's shaping. A line is as
// high as the primary face's ascender, descender and line gap, times the line spacing.
class FontTextMeasurer final : public TextMeasurer {
 public:
  explicit FontTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}
  TextLayout Layout(std::string_view utf8, const TextSettings& settings) const override;

 private:
  FontLibrary& fonts_;
  // Layouts asked for again and again (every text, every frame) come from here.
  mutable std::map<std::tuple<std::string, std::string, int, float, float, float>, TextLayout>
      cache_;
};

}  // namespace hc
