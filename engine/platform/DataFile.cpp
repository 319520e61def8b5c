/*
 * Owns one POSIX descriptor at a time, with -1 meaning none. Moving hands it over and empties the
 * source, so one object closes it, unless Release passed that duty to the caller. A failed Open or
 * Write leaves the errno and its text in the object.
 */
#include "engine/platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace hc {
namespace fs = std::filesystem;

DataFile DataFile::Open(const fs::path& path, int flags, mode_t mode) {
  DataFile file;
  file.fd_ = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  if (file.fd_ >= 0) return file;
  // Copied at once, since the lstat below can overwrite errno.
  file.error_ = errno;
  // ELOOP also means too many links on the way there; only the file's own place is refused.
  struct stat info {};
  const bool link =
      file.error_ == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  file.reason_ = link ? kLinkRefused : std::strerror(file.error_);
  return file;
}

fs::path DataFile::WithRealFolder(const fs::path& path) {
  if (!path.has_parent_path()) return path;
  std::error_code ec;
  fs::path folder = fs::canonical(path.parent_path(), ec);
  return ec ? path : folder / path.filename();
}

DataFile::~DataFile() {
  if (fd_ >= 0) ::close(fd_);
}

DataFile::DataFile(DataFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), reason_(std::move(other.reason_)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  if (this != &other) {
    // Closed first, or overwriting fd_ would leak it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    reason_ = std::move(other.reason_);
  }
  return *this;
}

int DataFile::Release() { return std::exchange(fd_, -1); }

bool DataFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so it counts as a full disk.
      error_ = n < 0 ? errno : ENOSPC;
      reason_ = std::strerror(error_);
      return false;
    }
    // After a short write, say 3 of 10 bytes, the loop sends the other 7.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace hc
