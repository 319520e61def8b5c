#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace hc::test {

// A fresh folder under the system temp path, named after the running test; removed with all it
// holds when the test ends.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "housecat-";
    name += info ? std::string(info->test_suite_name()) + "-" + info->name() : "test";
    // Names of parameterized tests contain slashes, which would otherwise create nested folders.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id separates test programs running side by side, and the counter separates
    // several folders within one test.
    name += "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, with no error.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets (or with nullopt unsets) an environment variable for one scope, then puts back what was
// there before.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied at once, because the pointer from getenv may not outlast the setenv call that
    // follows.
    if (const char* old = std::getenv(name)) previous_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> previous_;
};

// Runs `body` as the unprivileged user nobody (65534) in a forked child: file modes and owners mean
// nothing to root, and the suite runs as root. `folder` itself is given to nobody first (what is
// in it keeps its owner). As another user already, `body` simply runs here. Returns why it could
// not run, for GTEST_SKIP, or "" once it ran; the child prints its own failures, and any of them
// fails the test here.
inline std::string RunAsNobody(const std::filesystem::path& folder,
                               const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return {};
  }
  constexpr uid_t kNobody = 65534;
  if (::chown(folder.c_str(), kNobody, kNobody) != 0)
    return "cannot give " + folder.string() + " to the user nobody (65534)";
  int why[2];
  if (::pipe(why) != 0) return "no pipe to the child";
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(why[0]);
    const auto refuse = [&](const std::string& reason) {
      [[maybe_unused]] auto n = ::write(why[1], reason.data(), reason.size());
      ::_exit(77);
    };
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      refuse("cannot become the user nobody (65534) here: " + std::string(std::strerror(errno)));
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
      refuse("the user nobody cannot reach " + folder.string() + " (" + std::strerror(errno) + ")");
    ::close(why[1]);
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(why[1]);
  std::string reason;
  char buffer[256];
  for (ssize_t n; (n = ::read(why[0], buffer, sizeof buffer)) > 0;)
    reason.append(buffer, static_cast<size_t>(n));
  ::close(why[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return reason;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as the user nobody failed (its failures are printed above)";
  return {};
}

}  // namespace hc::test
