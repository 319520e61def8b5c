#include "engine/platform/UriOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

extern char** environ;

namespace hc {

namespace {

UriOpener::Launcher& CurrentLauncher() {
  static UriOpener::Launcher launcher;
  return launcher;
}

// The scheme in lower case, or empty when the text does not start with one ("scheme:").
std::string SchemeOf(std::string_view uri) {
  size_t colon = uri.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    char c = uri[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(other && i > 0)) return {};
    scheme += static_cast<char>(letter && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

// URIs carry no spaces or control characters; one that does is not passed on to another program.
bool Printable(std::string_view uri) {
  for (unsigned char c : uri)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

bool UriOpener::Open(std::string_view uri) {
  if (uri.empty() || !Printable(uri)) {
    Log::Error("OpenURL: '", uri,
               "' is not a URI (empty, or it holds spaces or control "
               "characters); nothing opened");
    return false;
  }
  std::string scheme = SchemeOf(uri);
  if (scheme != "http" && scheme != "https") {
    Log::Info("OpenURL: this desktop build opens only http and https pages; not opening '", uri,
              "'");
    return false;
  }
  std::vector<std::string> argv = {"xdg-open", std::string(uri)};
  const Launcher& launcher = CurrentLauncher();
  bool started = launcher ? launcher(argv) : Spawn(argv);
  if (started) Log::Info("OpenURL: opening '", uri, "'");
  return started;
}

UriOpener::Launcher UriOpener::SetLauncher(Launcher launcher) {
  Launcher previous = std::move(CurrentLauncher());
  CurrentLauncher() = std::move(launcher);
  return previous;
}

bool UriOpener::Spawn(const std::vector<std::string>& argv) {
  HC_CHECK_V(!argv.empty() && !argv[0].empty(), false, "no program to start");
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (err != 0) {
    Log::Error("UriOpener: could not start '", argv[0], "' (", std::strerror(err), ")");
    return false;
  }
  // The opener may stay up as long as the browser it started; reap it whenever it ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace hc
