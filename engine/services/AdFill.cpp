/*
 * Turns the configured mode into outcomes for loads, showings, prices and early closes; flaky mode
 * draws them from one seeded generator, so a repeatable run needs the same calls in the same
 * order.
 */
#include "engine/services/AdFill.h"

namespace hc {

AdFill& AdFill::Get() { return Engine::Get().System<AdFill>(); }

std::optional<AdFillMode> AdFill::ParseMode(std::string_view text) {
  for (AdFillMode m : {AdFillMode::Fill, AdFillMode::None, AdFillMode::Flaky})
    if (ModeName(m) == text) return m;
  return std::nullopt;
}

std::string_view AdFill::ModeName(AdFillMode mode) {
  switch (mode) {
    case AdFillMode::Fill:
      return "fill";
    case AdFillMode::None:
      return "none";
    case AdFillMode::Flaky:
      return "flaky";
  }
  return "fill";
}

// Built on the first draw, so a seed changed after that has no effect on this instance.
std::mt19937& AdFill::rng() {
  // Its own stream, so the ads never shift the game's random numbers.
  if (!rng_) rng_.emplace(settings_.seed ^ 0xad5u);
  return *rng_;
}

AdFill::Answer AdFill::Load() {
  switch (settings_.mode) {
    case AdFillMode::Fill:
      return {true, settings_.latency};
    case AdFillMode::None:
      return {false, settings_.latency};
    case AdFillMode::Flaky:
      break;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Two draws are taken even when the load fails, so a failure uses up as much of the stream as a
  // fill. With the default 3.0, a second draw of 0.5 gives 0.05 + 1.5 = 1.55 seconds.
  const bool ok = unit(rng()) >= settings_.flakyFailure;
  const double latency = 0.05 + unit(rng()) * settings_.flakyMaxLatency;
  return {ok, latency};
}

bool AdFill::Succeeds() {
  if (settings_.mode != AdFillMode::Flaky) return true;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng()) >= settings_.flakyFailure;
}

double AdFill::Price() {
  if (settings_.mode != AdFillMode::Flaky) return 0.0015;
  return std::uniform_real_distribution<double>(0.0002, 0.004)(rng());
}

bool AdFill::SkipsRewarded() {
  if (settings_.mode != AdFillMode::Flaky) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng()) < 0.25;
}

}  // namespace hc
