#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace hc {

// One copy of the game per data folder: two copies on one folder would each keep their own values
// and the last writer would win. The holder keeps an advisory lock on "<folder>/housecat.lock"
// (with its process id written in it where the file can be written); the system releases it when
// the process ends, however it ends, so a crashed copy never locks the player out.
class DataDirectoryLock {
 public:
  enum class Status {
    Held,       // this copy holds the folder
    InUse,      // another copy holds it: this one must not touch the folder's files
    Unlockable  // the lock file can be neither made nor opened (a read-only folder, a link in its
                // place, a file this user may not read): a second copy could not be told from the
                // first, so this one must not write the save. Acquire logs it.
  };
  struct Result {
    Status status = Status::Unlockable;
    std::unique_ptr<DataDirectoryLock> lock;  // while Held
    std::string detail;  // InUse: "process 1234" when known; Unlockable: the system's reason
  };

  static Result Acquire(const std::filesystem::path& folder);
  static constexpr const char* kFileName = "housecat.lock";

  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace hc
