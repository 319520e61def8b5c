#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/DataReader.h"

namespace hc {

// The desktop stand-in for the remote-configuration service. Its "server" is a JSON file of
// key → value: remote-config.json in the data directory unless SetServerFile named another; no
// file is a failed fetch. Fetches answer on a later frame; more than kFetchesPerWindow fetches in
// kThrottleWindow seconds are throttled until the window has passed. Fetched values take effect
// only once activated.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  double throttledEndTime = 0;  // seconds of real time since start-up
  double fetchTime = 0;         // of the last successful fetch
};

// How a finished asynchronous task ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

// A value as the service keeps it. Readers give the service's static default (0, false, "") for a
// missing key or a value of another type; the Is* checks tell those apart.
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(Json value) : value_(std::move(value)), present_(true) {}

  bool present() const { return present_; }
  bool IsLong() const;
  bool IsBoolean() const;
  bool IsString() const;
  int64_t LongValue() const;
  bool BooleanValue() const;
  std::string StringValue() const;
  // The value as the file wrote it, for log lines.
  std::string Describe() const;

 private:
  Json value_;
  bool present_ = false;
};

class RemoteConfig : public EngineSystem {
 public:
  static constexpr const char* kFileName = "remote-config.json";
  static constexpr int kFetchesPerWindow = 5;
  static constexpr double kThrottleWindow = 60.0;

  static RemoteConfig& Get();
  // Where the server file is: empty puts back the data directory's remote-config.json.
  static void SetServerFile(std::filesystem::path file);
  static std::filesystem::path ServerFile();

  void FetchAsync(double cacheAgeSeconds, std::function<void(TaskOutcome)> done);
  void ActivateAsync(std::function<void(bool activated)> done);
  const ConfigInfo& Info() const { return info_; }
  ConfigValue GetValue(const std::string& key) const;

 private:
  void Fetched(std::optional<std::map<std::string, Json>> values, bool throttled);

  ConfigInfo info_;
  std::map<std::string, Json> fetched_, active_;
  bool hasFetched_ = false;
  double lastFetchAt_ = -1e9;
  std::vector<double> recentFetches_;
  static inline std::filesystem::path serverFile_;
};

}  // namespace hc
