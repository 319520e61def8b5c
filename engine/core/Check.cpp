#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace hc::check {

std::string_view FileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void AssertFailed(const char* condition, const char* function, const char* file, int line) {
  std::ostringstream out;
  out << function << ": assertion failed: " << condition << " (" << FileName(file) << ':' << line
      << ')';
  Log::Write(LogLevel::Error, out.str());
  // The log may be captured by a test; the reason must reach the terminal before the abort.
  std::fprintf(stderr, "%s\n", out.str().c_str());
  std::abort();
}

}  // namespace hc::check
