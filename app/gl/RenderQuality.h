#pragma once

#include <optional>
#include <string_view>

namespace hc::gl {

// How much drawing the picture gets: the sun's shadow map and its filter, the share of the
// window's pixels the scene is drawn at, and edge smoothing. The settings popup offers the three
// levels; the choice is kept as the preference "Graphics.Quality" (0 low, 1 medium, 2 high).
//
// Fragment work is what a software renderer and a phone pay for: medium is the level that keeps
// the house at 60 frames a second on a desktop's cores and 30 on a phone's share of them.
enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct RenderQuality {
  QualityLevel level = QualityLevel::Medium;
  int shadowMapSize = 1024;  // texels a side
  int shadowTaps = 2;        // filtered lookups per pixel: 1, 2, 4 or 9 (each a 2 × 2 comparison)
  float renderScale = 1.f;   // the scene's pixels per window pixel, each way; the UI stays sharp
  int msaaSamples = 0;       // 0: none

  static RenderQuality For(QualityLevel level);
};

inline constexpr const char* kQualityPreference = "Graphics.Quality";
inline constexpr QualityLevel kDefaultQuality = QualityLevel::Medium;

// "low", "medium", "high"; nothing for any other text.
std::optional<QualityLevel> ParseQualityLevel(std::string_view name);
const char* QualityLevelName(QualityLevel level);
// The saved level; a value outside 0 to 2 is logged and reads as the default.
QualityLevel SavedQualityLevel();

}  // namespace hc::gl
