// One copy of the game per data folder, and a copy that dies gives the folder back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/DataDirectoryLock.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

using Status = DataDirectoryLock::Status;

TEST(DataDirectoryLock, ASecondProcessOnTheFolderIsToldWhoHoldsItUntilTheHolderDies) {
  test::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first copy: holds the folder and waits to be killed.
    auto held = DataDirectoryLock::Acquire(dir.path());
    const char ok = held.status == Status::Held ? 'y' : 'n';
    [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(ok, 'y');

  auto second = DataDirectoryLock::Acquire(dir.path());
  EXPECT_EQ(second.status, Status::InUse);
  EXPECT_EQ(second.lock, nullptr);
  EXPECT_EQ(second.detail, "process " + std::to_string(child));
  EXPECT_TRUE(DataDirectoryLock::Acquire(dir / "elsewhere").status == Status::Unlockable)
      << "a folder that does not exist cannot be locked";

  ::kill(child, SIGKILL);  // no chance to unlock: the system does it
  ::waitpid(child, nullptr, 0);
  auto after = DataDirectoryLock::Acquire(dir.path());
  EXPECT_EQ(after.status, Status::Held);
  EXPECT_EQ(DataDirectoryLock::Acquire(dir.path()).status, Status::InUse)
      << "the lock holds against every other opener, in this process too";
}

}  // namespace
}  // namespace hc
