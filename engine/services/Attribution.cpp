/*
 * Plays the session of an attribution SDK: a start with a valid token keeps the configuration,
 * makes a device id and schedules one session answer through the configured callbacks. The id is
 * handed out only if the SDK is on when the delayed request comes due. Ad revenue takes a separate
 * path, straight to the JSON lines file, and does not look at the started state.
 */
#include "engine/services/Attribution.h"

#include <cctype>
#include <cstdio>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdFill.h"
#include "engine/services/JsonLines.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {

std::string AdRevenue::Describe() const {
  std::string out = "{source: " + source + ", revenue: " + std::to_string(revenue) + " " + currency;
  if (network) out += ", network: " + *network;
  if (unit) out += ", unit: " + *unit;
  if (placement) out += ", placement: " + *placement;
  return out + "}";
}

Attribution& Attribution::Get() { return Engine::Get().System<Attribution>(); }

std::string Attribution::Masked(const std::string& secret) {
  // The number of stars is fixed, so the length does not show: "abcdefghijkl" becomes
  // "abcd********".
  return secret.substr(0, std::min<size_t>(4, secret.size())) + "********";
}

bool Attribution::ValidAppToken(const std::string& token) {
  if (token.size() != 12) return false;
  // The casts matter: char may be signed, and these functions are undefined for negative values
  // such as the bytes of non-ASCII text.
  for (char c : token)
    if (!(std::islower(static_cast<unsigned char>(c)) ||
          std::isdigit(static_cast<unsigned char>(c))))
      return false;
  return true;
}

void Attribution::Start(AttributionConfig config) {
  // The home screen starts the SDK each time it opens; the real SDK takes a later start quietly.
  if (started_) {
    if (!toldStartedAlready_)
      Log::Info("Attribution: the SDK was started already; later starts in this run are ignored");
    toldStartedAlready_ = true;
    return;
  }
  // Returns before started_ is set, so a later start with a valid token can still succeed.
  if (!ValidAppToken(config.appToken)) {
    Log::Error("Attribution: the app token '", Masked(config.appToken),
               "' is not 12 lowercase letters and digits; the SDK stays off");
    return;
  }
  config_ = std::move(config);
  started_ = true;
  // A made-up device id, from the stand-in's own seed so runs repeat.
  std::mt19937 rng(AdFill::settings().seed);
  char id[33];
  // Plain modulo on the generator's output, whose sequence the standard fixes, gives the same id
  // for the same seed with any library.
  for (int i = 0; i < 32; ++i) id[i] = "0123456789abcdef"[rng() % 16];
  id[32] = 0;
  adid_ = id;
  const bool ok = AdFill::Get().Succeeds();
  // The outcome is already settled; only the delivery waits. The callbacks are read from config_,
  // which no later start can replace.
  ServiceScheduler::Get().After(AdFill::settings().latency, [this, ok] {
    const std::string now = std::to_string(Time::realtimeSinceStartup);
    if (ok) {
      if (config_.sessionSuccess)
        config_.sessionSuccess({"Session tracked (desktop stand-in)", now, adid_, std::nullopt});
      if (config_.attributionChanged) {
        AttributionInfo info;
        info.trackerName = "Organic";
        info.trackerToken = "desktop";
        info.network = "Organic";
        config_.attributionChanged(info);
      }
    } else if (config_.sessionFailure) {
      config_.sessionFailure(
          {"Session failed (desktop stand-in)", now, std::nullopt, std::nullopt, true});
    }
  });
}

void Attribution::GetAdid(std::function<void(const std::string&)> done) {
  // started_ is read on delivery, so a start made during the wait still counts. If the SDK is off
  // by then, `done` is not called at all.
  ServiceScheduler::Get().After(AdFill::settings().latency * 0.5, [this, done = std::move(done)] {
    if (started_ && done) done(adid_);
  });
}

void Attribution::TrackAdRevenue(const AdRevenue& r) {
  nlohmann::ordered_json line;
  line["source"] = r.source;
  line["revenue"] = r.revenue;
  line["currency"] = r.currency;
  // An absent optional leaves its key out of the line instead of writing null.
  if (r.network) line["network"] = *r.network;
  if (r.unit) line["unit"] = *r.unit;
  if (r.placement) line["placement"] = *r.placement;
  line["time"] = Time::realtimeSinceStartup;
  AppendJsonLine(kFileName, line);
}

}  // namespace hc
