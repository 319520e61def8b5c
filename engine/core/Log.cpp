/*
 * Messages pass through Write, which drops those below the minimum level and hands the rest to one
 * process-wide sink. Sink and level live in function-local statics, so they are ready even when
 * another static's constructor logs. A LogCapture swaps itself in as the sink and puts the former
 * one back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace hc {
namespace {

void StderrSink(LogLevel level, std::string_view message) {
  // A string_view need not end in a zero byte, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
               message.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = StderrSink;
  return sink;
}

LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
  if (CurrentSink()) CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  // An empty sink selects stderr again, so output cannot be switched off by passing one.
  CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  // The lambda holds this, which is why the class forbids copying. Messages under the minimum
  // level never reach it.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
    if (echo_ && previous_) previous_(level, message);
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& e : entries_)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level ? 1 : 0;
  return n;
}

}  // namespace hc
