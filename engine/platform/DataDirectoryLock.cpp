#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"

namespace hc {

namespace {

// The process named in a lock file, as "process 1234", or "" when the file names none that runs:
// a holder that could not write its own number leaves the last writer's in the file.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
    return {};
  pid_t id = 0;
  std::from_chars(pid.data(), pid.data() + pid.size(), id);
  const bool runs = id > 0 && (::kill(id, 0) == 0 || errno == EPERM);
  return runs ? "process " + pid : std::string();
}

}  // namespace

DataDirectoryLock::Result DataDirectoryLock::Acquire(const std::filesystem::path& folder) {
  const auto file = folder / kFileName;
  // O_NONBLOCK: a FIFO in the file's place must not hang the start.
  DataFile lock = DataFile::Open(file, O_RDWR | O_CREAT | O_NONBLOCK);
  const bool writable = lock.isOpen();
  std::string reason = lock.reason();
  // flock needs no write access: a lock file left read-only (mode 0444, or made by a run as root)
  // still keeps a second copy out. A link is refused either way.
  if (!writable && lock.error() != ELOOP) lock = DataFile::Open(file, O_RDONLY | O_NONBLOCK);

  if (lock.isOpen()) {
    if (::flock(lock.fd(), LOCK_EX | LOCK_NB) == 0) {
      if (writable) {
        // For the message the next copy prints; the lock itself is what counts.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(lock.fd(), 0) == 0) {
          [[maybe_unused]] const ssize_t written = ::pwrite(lock.fd(), pid.data(), pid.size(), 0);
        }
      }
      return {Status::Held,
              std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(lock.Release())),
              {}};
    }
    if (errno == EWOULDBLOCK) return {Status::InUse, nullptr, HolderOf(lock.fd())};
    reason = std::strerror(errno);
  }
  Log::Error("could not lock the data folder '", folder.string(), "' (", kFileName, ": ", reason,
             "); another copy of the game on it would go unnoticed, so this copy plays without "
             "saving: its progress is not kept");
  return {Status::Unlockable, nullptr, reason};
}

DataDirectoryLock::~DataDirectoryLock() { ::close(fd_); }

}  // namespace hc
