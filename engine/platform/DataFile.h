#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace hc {

// A file the game writes in the player's data folder (the folder lock, the event records), opened
// never through a link: a link left in the folder would have the game truncate or append to
// whatever file it names. The save file keeps the same rule through SQLite (see LinkRefused).
class DataFile {
 public:
  // open(2) with `flags`, plus O_NOFOLLOW and O_CLOEXEC. A link in the file's place does not open.
  static DataFile Open(const std::filesystem::path& path, int flags, mode_t mode = 0644);

  // Why a file is refused when it is a link, in the words every writer logs.
  static constexpr const char* kLinkRefused =
      "it is a link to another file, and the game writes no file through a link";
  // `path` with the folders above it resolved to where they really are, so that a no-follow open
  // refuses only a link in the file's own place: the data folder itself may well sit behind a link
  // (a home folder on another disk). Unchanged when they cannot be resolved.
  static std::filesystem::path WithRealFolder(const std::filesystem::path& path);

  DataFile() = default;
  ~DataFile();
  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The descriptor, now the caller's to close.
  int Release();
  // After a failed Open: the system's error number, and why in words (kLinkRefused for a link).
  int error() const { return error_; }
  const std::string& reason() const { return reason_; }
  // All of `bytes` at the file's current end (opened with O_APPEND) or position; false on the
  // first failure, with reason() set.
  bool Write(std::string_view bytes);

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string reason_;
};

}  // namespace hc
