/*
 * Runs child processes for the tests. RunProcess starts a program with its output sent to
 * temporary files, waits with a time limit and returns what was written; VirtualDisplay keeps an
 * Xvfb server running for as long as the object lives. Both spawn through posix_spawn and share
 * WaitFor, which reaps a child that ends in time and leaves one that does not for the caller to
 * kill and reap.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace hc::test {
namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pointers lead into the strings' own buffers, so the vector must outlive them unchanged. The
// closing null marks the end, as argv and the environment require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// An extra entry replaces the inherited one of the same name: "DISPLAY=:5" drops an existing
// "DISPLAY=:0", while other variables pass through.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Waits for the child to end, at most `seconds`; false on time-out. A pidfd lets poll do the
// waiting; where there is none, the child is looked at every few milliseconds.
bool WaitFor(pid_t pid, double seconds, int& status) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
#ifdef SYS_pidfd_open
  // A pidfd becomes readable when the process ends. Poll does not collect the exit status, so
  // waitpid still has to follow.
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int ms = static_cast<int>(seconds * 1000);
    int r = poll(&p, 1, ms);
    close(fd);
    if (r <= 0) return false;
    return waitpid(pid, &status, 0) == pid;
  }
#endif
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

// Output goes to files rather than pipes, so a child that writes a lot cannot block on a full pipe
// while the parent only waits. The program needs a path, since posix_spawn does not search PATH.
ProcessResult RunProcess(const std::vector<std::string>& argvIn,
                         const std::vector<std::string>& envIn, double timeoutSeconds) {
  ProcessResult r;
  char outName[] = "/tmp/housecat-test-out-XXXXXX";
  char errName[] = "/tmp/housecat-test-err-XXXXXX";
  int out = mkstemp(outName), err = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  std::vector<std::string> argv = argvIn, env = Environment(envIn);
  std::vector<char*> av = Pointers(argv), ev = Pointers(env);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, av[0], &actions, nullptr, av.data(), ev.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies by now; the files are read back later by name.
  close(out);
  close(err);
  if (spawned == 0) {
    int status = 0;
    if (WaitFor(pid, timeoutSeconds, status)) {
      // A child ended by a signal has no exit code and is reported as -1.
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
      r.timedOut = true;
      kill(pid, SIGKILL);
      // Reaps the killed child, so no zombie stays behind.
      waitpid(pid, &status, 0);
    }
  } else {
    // posix_spawn returns the error number itself instead of setting errno.
    r.err = std::string("cannot start ") + av[0] + ": " + std::strerror(spawned);
  }
  r.out = ReadAll(outName);
  // Appended, so a message about a failed start is kept.
  r.err += ReadAll(errName);
  unlink(outName);
  unlink(errName);
  return r;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  // Xvfb inherits the pipe's write end and is told its descriptor number, so it can choose a free
  // display and report it.
  std::vector<std::string> argv = {
      "/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
      "-screen",       "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten",     "tcp",        "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> av = Pointers(argv);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, av[0], &actions, nullptr, av.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the read below sees the end of the pipe if Xvfb exits
  // early, instead of waiting out the limit.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    error_ = std::string("cannot start Xvfb: ") + std::strerror(spawned);
    return;
  }
  // Stored before the wait, so the destructor also stops a server that never reported its display.
  pid_ = pid;
  // Xvfb writes the display number (and a newline) once it takes connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos) {
    // Recomputed on every pass, so the 20 seconds cover the whole answer even if it arrives in
    // pieces.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0 || poll(&p, 1, left) <= 0) break;
    char buf[16];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    error_ = "Xvfb did not report a display";
    return;
  }
  // A reply of "99" and a newline becomes ":99", the form DISPLAY takes.
  name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
  // Without a child there is nothing to stop, and kill with -1 would signal every process it may
  // reach.
  if (pid_ <= 0) return;
  // SIGTERM lets the server clean up after itself; only after ten seconds is it killed outright.
  kill(pid_, SIGTERM);
  int status = 0;
  if (!WaitFor(pid_, 10, status)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

}  // namespace hc::test
