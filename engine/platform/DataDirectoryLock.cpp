/*
 * Takes a non-blocking flock on a file in the data folder and holds it for as long as the returned
 * object keeps the descriptor open.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace hc {

DataDirectoryLock::Result DataDirectoryLock::Acquire(const std::filesystem::path& folder) {
  const std::string file = (folder / kFileName).string();
  // Opened without O_TRUNC, which would erase the holder's process id before the lock is decided.
  // O_CLOEXEC keeps programs started later from inheriting the descriptor and with it the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return {Status::Unlockable, nullptr, std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close() may overwrite errno.
    const int error = errno;
    if (error != EWOULDBLOCK) {
      ::close(fd);
      return {Status::Unlockable, nullptr, std::strerror(error)};
    }
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
    return {Status::InUse, nullptr, digits ? "process " + pid : std::string()};
  }
  // For the message the next copy prints; the lock itself is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or "99" written over "12345" would leave old digits behind.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return {Status::Held, std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd)), {}};
}

DataDirectoryLock::~DataDirectoryLock() { ::close(fd_); }

}  // namespace hc
