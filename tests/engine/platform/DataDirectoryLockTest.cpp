// One copy of the game per data folder, and a copy that dies gives the folder back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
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

// The number of a process that has ended: what a lock file keeps from a copy that ran before.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A lock file the player may not write used to leave the folder unlocked: both copies warned and
// both played, the last to quit overwriting the other's progress.
struct UnwritableLockCase {
  const char* name;
  mode_t mode;
  bool ownedByPlayer;  // else root's, as a run with sudo leaves it
  bool locks;          // else no copy can lock: each says so once and must not save
};
void PrintTo(const UnwritableLockCase& c, std::ostream* out) { *out << c.name; }

class UnwritableLockFile : public ::testing::TestWithParam<UnwritableLockCase> {};

TEST_P(UnwritableLockFile, StillKeepsASecondCopyOutOrSaysThatNoneCanBeKeptOut) {
  const UnwritableLockCase& c = GetParam();
  test::TempDir dir;
  const auto file = dir / DataDirectoryLock::kFileName;
  const std::string before = std::to_string(EndedProcess()) + "\n";
  test::WriteFile(file, before);
  ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
  if (c.ownedByPlayer) {
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  }

  const std::string skip = test::RunAsNobody(dir.path(), [&] {
    LogCapture log;
    auto first = DataDirectoryLock::Acquire(dir.path());
    auto second = DataDirectoryLock::Acquire(dir.path());
    if (c.locks) {
      EXPECT_EQ(first.status, Status::Held);
      EXPECT_NE(first.lock, nullptr);
      EXPECT_EQ(second.status, Status::InUse);
      EXPECT_EQ(second.detail, "") << "the number in the file is of a copy that has ended";
      EXPECT_EQ(log.entries().size(), 0u);
    } else {
      EXPECT_EQ(first.status, Status::Unlockable);
      EXPECT_EQ(second.status, Status::Unlockable);
      EXPECT_EQ(first.detail, "Permission denied");
      ASSERT_EQ(log.Count(LogLevel::Error), 2) << "one line for each copy";
      EXPECT_TRUE(log.Contains(LogLevel::Error, "could not lock the data folder"));
      EXPECT_TRUE(log.Contains(LogLevel::Error, "this copy plays without saving"));
    }
  });
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_EQ(test::ReadFile(file), before) << "a file the player may not write is left as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnwritableLockFile,
    ::testing::Values(UnwritableLockCase{"LeftReadOnly", 0444, true, true},
                      UnwritableLockCase{"MadeByARunWithSudo", 0644, false, true},
                      UnwritableLockCase{"UnreadableForThePlayer", 0600, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc
