#pragma once
// The two tiers of problems in code (bad data files have their own: DataReader's lines naming the
// file, the object path and the field).
//
// Misuse by a caller (a slot index out of range, a call in the wrong state) is reported by
// HC_CHECK: when the condition does not hold it logs an error naming the function and the source
// place, and returns from the calling function (HC_CHECK_V returns the value given). The player
// never sees it; the operation is dropped.
//
//   void QuestManager::UpdateSideQuestProcess(int slot) {
//     HC_CHECK(slot >= 0 && slot < 3, "slot ", slot, " is outside 0..2");
//
// Invariants that only a fault in our own code can break use HC_ASSERT: on in Debug builds (the
// sanitizer build is one), compiled out in release builds.

#include <sstream>
#include <string_view>

#include "engine/core/Log.h"

namespace hc::check {

// "Fields.cpp" from "/work/engine/data/Fields.cpp".
std::string_view FileName(std::string_view path);

template <typename... Parts>
void Misuse(const char* function, const char* file, int line, const Parts&... parts) {
  std::ostringstream out;
  out << function << ": ";
  (out << ... << parts);
  out << " (" << FileName(file) << ':' << line << ')';
  Log::Write(LogLevel::Error, out.str());
}

[[noreturn]] void AssertFailed(const char* condition, const char* function, const char* file,
                               int line);

}  // namespace hc::check

#define HC_CHECK(condition, ...)                                      \
  do {                                                                \
    if (!(condition)) [[unlikely]] {                                  \
      ::hc::check::Misuse(__func__, __FILE__, __LINE__, __VA_ARGS__); \
      return;                                                         \
    }                                                                 \
  } while (0)

#define HC_CHECK_V(condition, value, ...)                             \
  do {                                                                \
    if (!(condition)) [[unlikely]] {                                  \
      ::hc::check::Misuse(__func__, __FILE__, __LINE__, __VA_ARGS__); \
      return value;                                                   \
    }                                                                 \
  } while (0)

#ifdef NDEBUG
#define HC_ASSERT(condition) ((void)0)
#else
#define HC_ASSERT(condition)                                               \
  do {                                                                     \
    if (!(condition)) [[unlikely]]                                         \
      ::hc::check::AssertFailed(#condition, __func__, __FILE__, __LINE__); \
  } while (0)
#endif
