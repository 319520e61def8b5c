#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "engine/core/Engine.h"

namespace hc {

// How the desktop's stand-in ad networks fill requests (the --ads flag):
//   fill  every load succeeds after about half a second;
//   none  every load fails;
//   flaky loads, showings and consent checks fail at random with random latencies, from a seed,
//         so a soak run walks every failure path and repeats with the same seed.
enum class AdFillMode { Fill, None, Flaky };

struct AdFillSettings {
  AdFillMode mode = AdFillMode::Fill;
  uint32_t seed = 20261223;
  double latency = 0.5;          // seconds of real time before a fill answers
  double flakyFailure = 0.35;    // chance that a flaky request fails
  double flakyMaxLatency = 3.0;  // flaky latencies are spread over (0, this]
  // Seconds a full-screen placeholder stays before its close button shows (rewarded: the length of
  // the ad, to be watched to the end for the reward).
  float interstitialSeconds = 3.f;
  float rewardedSeconds = 5.f;
  // Headless runs have no player to press close: the placeholder closes itself once its countdown
  // has run out (and, for flaky fills, sometimes before, as a player skipping a rewarded ad).
  bool autoClose = false;
};

// The decisions of the stand-in networks, one engine's worth. The settings are process-wide, set by
// the shell before the engine starts, or by a test.
class AdFill : public EngineSystem {
 public:
  static AdFill& Get();
  static AdFillSettings& settings() { return settings_; }

  static std::optional<AdFillMode> ParseMode(std::string_view text);
  static std::string_view ModeName(AdFillMode mode);

  struct Answer {
    bool ok;
    double latency;
  };
  // A load: whether it fills and after how long.
  Answer Load();
  // A showing, a consent request: fails only in flaky mode, at once.
  bool Succeeds();
  // What an impression pays, in USD: a fixed figure for a plain fill, a spread one when flaky.
  double Price();
  // A flaky player closes a rewarded ad early now and then.
  bool SkipsRewarded();

 private:
  std::mt19937& rng();
  std::optional<std::mt19937> rng_;
  static inline AdFillSettings settings_;
};

}  // namespace hc
