#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace hc {

// The desktop stand-in for the attribution SDK: started once with a configuration and six
// callbacks; a session answer and the (organic) attribution follow on later frames; the
// attribution id is handed out later still. Ad-revenue records become JSON lines of
// attribution.jsonl in the data directory. Nothing is sent.
struct AttributionInfo {
  std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative,
      clickLabel;
};
struct EventSuccess {
  std::optional<std::string> message, timestamp, adid, eventToken, callbackId, jsonResponse;
};
struct EventFailure {
  std::optional<std::string> message, timestamp, adid, eventToken, callbackId, jsonResponse;
  bool willRetry = false;
};
struct SessionSuccess {
  std::optional<std::string> message, timestamp, adid, jsonResponse;
};
struct SessionFailure {
  std::optional<std::string> message, timestamp, adid, jsonResponse;
  bool willRetry = false;
};

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  std::function<void(const AttributionInfo&)> attributionChanged;
  std::function<void(const EventSuccess&)> eventSuccess;
  std::function<void(const EventFailure&)> eventFailure;
  std::function<void(const SessionSuccess&)> sessionSuccess;
  std::function<void(const SessionFailure&)> sessionFailure;
  std::function<void(const std::optional<std::string>& deeplink)> deferredDeeplink;
};

// Where an ad impression was bought.
struct AdRevenueSource {
  static constexpr const char* kMediation = "mediation_sdk";
  static constexpr const char* kAdNetwork = "ad_network_sdk";
};
struct AdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency = "USD";
  std::optional<std::string> network, unit, placement;
  std::string Describe() const;
};

class Attribution : public EngineSystem {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";
  static Attribution& Get();

  // A token that is not 12 lowercase letters and digits is refused with an error line, and the
  // SDK stays off (it is never written out in full). A start after a successful one is ignored.
  void Start(AttributionConfig config);
  bool started() const { return started_; }
  void GetAdid(std::function<void(const std::string&)> done);
  // Written even before Start: the real SDK queues them.
  void TrackAdRevenue(const AdRevenue& revenue);

  // For log lines: the first four characters and stars.
  static std::string Masked(const std::string& secret);
  static bool ValidAppToken(const std::string& token);

 private:
  AttributionConfig config_;
  bool started_ = false;
  bool toldStartedAlready_ = false;  // a later start was ignored and said so
  std::string adid_;
};

}  // namespace hc
