#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace hc {

// The desktop stand-in for the analytics service: each event, with its typed parameters in the
// order given, becomes one JSON line of analytics.jsonl in the data directory. Nothing is sent.
struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
};

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableMissing,
  UnavailableOther
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Checks that the service can run; `done` gets the status on a later frame.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  static const char* StatusName(DependencyStatus status);
  // Collection is on unless switched off; events logged while it is off are dropped.
  static void SetAnalyticsCollectionEnabled(bool enabled);

  static void LogEvent(const std::string& name,
                       const std::vector<AnalyticsParameter>& parameters = {});
};

}  // namespace hc
