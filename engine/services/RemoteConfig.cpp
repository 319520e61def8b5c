/*
 * Plays a remote configuration service with a local JSON file as its server. Values move in two
 * steps: a successful fetch fills fetched_, and activation copies that to active_, the only map
 * GetValue reads. A caller therefore has to fetch, wait for the answer, activate and wait again
 * before new values show. Fetches can be answered from the cache, throttled or failed, and both
 * steps report back through the scheduler. ConfigValue converts a stored JSON value on reading and
 * gives zero, false or an empty text when the type does not fit.
 */
#include "engine/services/RemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/services/AdFill.h"
#include "engine/services/ServiceScheduler.h"

namespace hc {

namespace {

// Whether a number read as a double is a whole number a 64-bit integer holds: the range is
// checked before any conversion (a cast of 1e300 is undefined), and NaN fails both comparisons.
bool IsWholeLong(double d) {
  // A double holds this bound exactly, but not the largest 64-bit integer one below it, hence the
  // strict comparison at the top.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  return d >= -kTwoTo63 && d < kTwoTo63 && std::trunc(d) == d;
}

}  // namespace

bool ConfigValue::IsLong() const {
  // Must come before the integer test, which is true for unsigned numbers too and would let values
  // above the signed range through.
  if (value_.is_number_unsigned())
    return value_.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (value_.is_number_integer()) return true;
  if (value_.is_number_float()) return IsWholeLong(value_.get<double>());
  if (!value_.is_string()) return false;
  const std::string s = value_.get<std::string>();
  int64_t v = 0;
  // The whole text has to be a number in range: "12" and "-3" pass, while "12.5", " 12", "+12" and
  // an overflowing number do not.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool ConfigValue::IsBoolean() const {
  if (value_.is_boolean()) return true;
  if (!value_.is_string()) return false;
  const std::string s = value_.get<std::string>();
  // Only these exact texts count; a JSON number 1 is not a boolean, though the string "1" is.
  return s == "true" || s == "false" || s == "1" || s == "0";
}

// Null counts as primitive in this library, so it is excluded separately; objects and arrays fail
// the first test.
bool ConfigValue::IsString() const { return value_.is_primitive() && !value_.is_null(); }

int64_t ConfigValue::LongValue() const {
  // With this test passed, the conversions below cannot overflow: 3.0 gives 3 and "42" gives 42,
  // while 3.5 has already returned 0.
  if (!IsLong()) return 0;
  if (value_.is_number_integer()) return value_.get<int64_t>();
  if (value_.is_number_float()) return static_cast<int64_t>(value_.get<double>());
  const std::string s = value_.get<std::string>();
  int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

bool ConfigValue::BooleanValue() const {
  if (!IsBoolean()) return false;
  if (value_.is_boolean()) return value_.get<bool>();
  const std::string s = value_.get<std::string>();
  return s == "true" || s == "1";
}

std::string ConfigValue::StringValue() const {
  if (!IsString()) return "";
  // dump() would put quotes around a string, so it serves only the other types: 5 gives "5", true
  // gives "true".
  return value_.is_string() ? value_.get<std::string>() : value_.dump();
}

std::string ConfigValue::Describe() const { return present_ ? value_.dump() : "(missing)"; }

RemoteConfig& RemoteConfig::Get() { return Engine::Get().System<RemoteConfig>(); }

void RemoteConfig::SetServerFile(std::filesystem::path file) { serverFile_ = std::move(file); }

std::filesystem::path RemoteConfig::ServerFile() {
  return serverFile_.empty() ? DataDirectory::Get() / kFileName : serverFile_;
}

void RemoteConfig::FetchAsync(double cacheAgeSeconds, std::function<void(TaskOutcome)> done) {
  const double now = Time::unscaledTime;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  // A cached answer young enough is served without asking the server.
  if (hasFetched_ && now - lastFetchAt_ < cacheAgeSeconds) {
    ServiceScheduler::Get().After(0, [this, done = std::move(done)] {
      info_.lastFetchStatus = LastFetchStatus::Success;
      if (done) done(TaskOutcome::Completed);
    });
    return;
  }
  // Drops the fetches that have left the sliding window. Throttled attempts are not recorded
  // below, so repeating them does not prolong the wait; fetches that fail for another reason do
  // count.
  std::erase_if(recentFetches_, [now](double t) { return now - t >= kThrottleWindow; });
  const bool throttled = static_cast<int>(recentFetches_.size()) >= kFetchesPerWindow;
  if (!throttled) recentFetches_.push_back(now);
  const AdFill::Answer answer = AdFill::Get().Load();
  // A failed draw matters only in Flaky mode; in the other modes the server counts as reachable
  // whatever the draw says.
  const bool reachable = AdFill::settings().mode != AdFillMode::Flaky || answer.ok;
  ServiceScheduler::Get().After(
      answer.latency, [this, throttled, reachable, done = std::move(done)] {
        std::optional<std::map<std::string, Json>> values;
        if (!throttled && reachable) {
          // The server's copy: a missing or malformed file is a failed fetch, never a crash.
          const std::filesystem::path file = ServerFile();
          std::error_code ec;
          if (std::filesystem::exists(file, ec)) {
            DataReader::AllowFolder(file.parent_path());
            DataReader reader = DataReader::ForFile(file);
            if (std::optional<Json> doc = reader.ReadDocument(file)) {
              // Engaged even if the document has no keys: an empty object is a successful fetch of
              // nothing, while an unset optional means failure.
              values.emplace();
              for (auto it = doc->begin(); it != doc->end(); ++it) (*values)[it.key()] = it.value();
            } else {
              Log::Error("Remote config: ", file.string(), " could not be read; the fetch failed");
            }
          } else {
            Log::Warning("Remote config: no server file at ", file.string(), "; the fetch failed");
          }
        }
        // Runs before `done`, which takes its outcome from the status set there and may read info_
        // itself.
        Fetched(std::move(values), throttled);
        if (done)
          done(info_.lastFetchStatus == LastFetchStatus::Success ? TaskOutcome::Completed
                                                                 : TaskOutcome::Faulted);
      });
}

void RemoteConfig::Fetched(std::optional<std::map<std::string, Json>> values, bool throttled) {
  // Tested first because a throttled fetch also arrives without values and would otherwise be
  // reported as a plain error.
  if (throttled) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    info_.throttledEndTime =
        recentFetches_.empty() ? Time::unscaledTime : recentFetches_.front() + kThrottleWindow;
    return;
  }
  if (!values) {
    // The earlier values and their fetch time stay as they are, so they can still be activated or
    // served as cached.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    return;
  }
  // The whole map is replaced, so a key gone from the file also disappears at the next activation.
  fetched_ = std::move(*values);
  hasFetched_ = true;
  lastFetchAt_ = Time::unscaledTime;
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTime = Time::unscaledTime;
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  ServiceScheduler::Get().After(0, [this, done = std::move(done)] {
    // Compared before the copy, so activating twice without a new fetch reports false the second
    // time. With nothing fetched yet, active_ is left alone.
    const bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    if (done) done(changed);
  });
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  auto it = active_.find(key);
  return it == active_.end() ? ConfigValue() : ConfigValue(it->second);
}

}  // namespace hc
