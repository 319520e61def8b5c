/*
 * Scales line width from the reference height: 1.25 becomes 2.5 at 1440 pixels, but 1 at 360.
 */
#include "engine/render/Outline.h"

#include <algorithm>

namespace hc {

float OutlineSettings::PixelThickness(int screenHeight) const {
  float scale =
      scaleWithScreenSize ? static_cast<float>(std::max(screenHeight, 1)) / kReferenceHeight : 1.f;
  return std::max(lineThickness * scale, 1.f);
}

}  // namespace hc
