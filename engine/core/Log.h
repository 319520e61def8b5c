#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

enum class LogLevel { Info, Warning, Error };

// The engine log. Content and player problems go here with a text that names the file, the field
// or the fix; the operation is then dropped by the caller. Messages are built from any streamable
// pieces: Log::Warning("scene '", name, "' has no camera").
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  template <typename... Parts>
  static void Info(const Parts&... parts) {
    Write(LogLevel::Info, Join(parts...));
  }
  template <typename... Parts>
  static void Warning(const Parts&... parts) {
    Write(LogLevel::Warning, Join(parts...));
  }
  template <typename... Parts>
  static void Error(const Parts&... parts) {
    Write(LogLevel::Error, Join(parts...));
  }

  static void Write(LogLevel level, std::string_view message);

  // Replaces the output (stderr by default). Returns the previous sink so it can be put back.
  static Sink SetSink(Sink sink);
  static void SetMinimumLevel(LogLevel level);

  static const char* LevelName(LogLevel level);

 private:
  template <typename... Parts>
  static std::string Join(const Parts&... parts) {
    if constexpr (sizeof...(Parts) == 1 &&
                  (std::is_convertible_v<Parts, std::string_view> && ...)) {
      return std::string(std::string_view(parts...));
    } else {
      std::ostringstream out;
      (out << ... << parts);
      return out.str();
    }
  }
};

// Collects every log line while it lives (tests read what the code reported). Nests: the previous
// sink is restored on destruction. Lines are still echoed to the previous sink when `echo` is set.
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  // True when some line at `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  Log::Sink previous_;
  bool echo_;
};

}  // namespace hc
