/*
 * Works out the outline's line width for a screen height and names the settings scene files set.
 */
#include "engine/render/Outline.h"

#include <algorithm>

#include "engine/data/Fields.h"

namespace hc {

float OutlineSettings::PixelThickness(int screenHeight) const {
  // Against the 720-pixel reference, a thickness of 1.25 becomes 2.5 at a height of 1440. A height
  // below 1 counts as 1.
  float scale =
      scaleWithScreenSize ? static_cast<float>(std::max(screenHeight, 1)) / kReferenceHeight : 1.f;
  // At a height of 360 the same line would be 0.625 pixels, so it is raised to 1. The minimum also
  // holds when scaling is off.
  return std::max(lineThickness * scale, 1.f);
}

void OutlineSettings::Describe(Fields<OutlineSettings>& f) {
  f.Add("lineThickness", &OutlineSettings::lineThickness)
      .Add("lineIntensity", &OutlineSettings::lineIntensity)
      .Add("fillAmount", &OutlineSettings::fillAmount)
      .Add("lineColor0", &OutlineSettings::lineColor0)
      .Add("lineColor1", &OutlineSettings::lineColor1)
      .Add("lineColor2", &OutlineSettings::lineColor2)
      .Add("additiveRendering", &OutlineSettings::additiveRendering)
      .Add("backfaceCulling", &OutlineSettings::backfaceCulling)
      .Add("useFillColor", &OutlineSettings::useFillColor)
      .Add("fillColor", &OutlineSettings::fillColor)
      .Add("cornerOutlines", &OutlineSettings::cornerOutlines)
      .Add("addLinesBetweenColors", &OutlineSettings::addLinesBetweenColors)
      .Add("scaleWithScreenSize", &OutlineSettings::scaleWithScreenSize)
      .Add("alphaCutoff", &OutlineSettings::alphaCutoff)
      .Add("flipY", &OutlineSettings::flipY);
}

}  // namespace hc
