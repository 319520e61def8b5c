/*
 * Builds one ordered JSON object per logged event and appends it to the analytics file, unless the
 * shared collection switch is off. The dependency check ignores that switch: it takes its outcome
 * from the ad-fill settings at the call and reports it through the scheduler.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Time.h"
#include "engine/services/AdFill.h"
#include "engine/services/JsonLines.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {
namespace {
bool enabled = true;
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  const bool ok = AdFill::Get().Succeeds();
  ServiceScheduler::Get().After(0.1, [ok, done = std::move(done)] {
    if (done) done(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
  });
}

const char* Analytics::StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration, such as a cast integer.
  return "UnavailableOther";
}

void Analytics::SetAnalyticsCollectionEnabled(bool on) { enabled = on; }

void Analytics::LogEvent(const std::string& name,
                         const std::vector<AnalyticsParameter>& parameters) {
  if (!enabled) return;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated name keeps its first place and takes the last value: a=1, b=2, a=3 gives
  // {"a":3,"b":2}.
  for (const AnalyticsParameter& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  nlohmann::ordered_json line;
  line["event"] = name;
  line["params"] = std::move(params);
  line["time"] = Time::realtimeSinceStartup;
  AppendJsonLine(kFileName, line);
}

}  // namespace hc
