#include "app/gl/RenderQuality.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace hc::gl {

RenderQuality RenderQuality::For(QualityLevel level) {
  RenderQuality q;
  q.level = level;
  switch (level) {
    case QualityLevel::Low:
      // Hard-edged shadows from a bilinear comparison, the scene at three quarters each way.
      q.shadowMapSize = 1024;
      q.shadowTaps = 1;
      q.renderScale = 0.75f;
      break;
    case QualityLevel::Medium:
      // Two bilinear comparisons half a texel apart along the diagonal soften the edge over two
      // texels: each lookup costs about a tenth of the house's frame on a phone's two cores.
      q.shadowMapSize = 1024;
      q.shadowTaps = 2;
      break;
    case QualityLevel::High:
      q.shadowMapSize = 2048;
      q.shadowTaps = 9;
      q.msaaSamples = 4;
      break;
  }
  return q;
}

std::optional<QualityLevel> ParseQualityLevel(std::string_view name) {
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    if (name == QualityLevelName(l)) return l;
  return std::nullopt;
}

const char* QualityLevelName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::High:
      return "high";
    case QualityLevel::Medium:
      break;
  }
  return "medium";
}

QualityLevel SavedQualityLevel() {
  const int fallback = static_cast<int>(kDefaultQuality);
  int saved = PlayerPrefs::GetInt(kQualityPreference, fallback);
  if (saved < 0 || saved > 2) {
    Log::Warning("saved value '", kQualityPreference, "' is ", saved,
                 ", not 0 (low), 1 (medium) or 2 (high); drawing at ",
                 QualityLevelName(kDefaultQuality));
    return kDefaultQuality;
  }
  return static_cast<QualityLevel>(saved);
}

}  // namespace hc::gl
