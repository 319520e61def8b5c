/*
 * Checks how the saved quality setting is turned into a level and how the levels compare in cost.
 * Preferences are static state, so the first test switches them to memory and removes its key
 * again, while the second only compares names and the settings built for each level.
 */
#include <gtest/gtest.h>

#include "app/gl/RenderQuality.h"
#include "engine/platform/PlayerPrefs.h"

namespace hc::gl {
namespace {

TEST(RenderQualityTest, TheSavedLevelIsReadAndABadOneFallsBackToMedium) {
  PlayerPrefs::SetStore(nullptr);  // values in memory
  // Without a stored value the first expectation covers the case of a player who has never chosen
  // a level.
  PlayerPrefs::DeleteKey(kQualityPreference);
  EXPECT_EQ(SavedQualityLevel(), QualityLevel::Medium);
  // 3 and -1 lie just outside the valid range 0 to 2 on either side.
  const struct {
    int saved;
    QualityLevel read;
  } cases[] = {{0, QualityLevel::Low},
               {1, QualityLevel::Medium},
               {2, QualityLevel::High},
               {3, QualityLevel::Medium},
               {-1, QualityLevel::Medium}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt(kQualityPreference, c.saved);
    EXPECT_EQ(SavedQualityLevel(), c.read) << c.saved;
  }
  PlayerPrefs::DeleteKey(kQualityPreference);
}

TEST(RenderQualityTest, LevelsByNameAndEachCostsNoMoreThanTheOneAbove) {
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(ParseQualityLevel(QualityLevelName(l)), l);
  // Unknown and empty names give no level at all, unlike a bad saved number, which becomes Medium.
  EXPECT_FALSE(ParseQualityLevel("ultra"));
  EXPECT_FALSE(ParseQualityLevel(""));
  const RenderQuality low = RenderQuality::For(QualityLevel::Low);
  const RenderQuality medium = RenderQuality::For(QualityLevel::Medium);
  const RenderQuality high = RenderQuality::For(QualityLevel::High);
  EXPECT_LE(low.shadowTaps, medium.shadowTaps);
  EXPECT_LE(medium.shadowTaps, high.shadowTaps);
  EXPECT_LE(low.shadowMapSize, medium.shadowMapSize);
  EXPECT_LE(medium.shadowMapSize, high.shadowMapSize);
  EXPECT_LE(low.renderScale, medium.renderScale);
  EXPECT_LE(medium.msaaSamples, high.msaaSamples);
  EXPECT_EQ(RenderQuality{}.shadowTaps, medium.shadowTaps);  // the default is medium
}

}  // namespace
}  // namespace hc::gl
