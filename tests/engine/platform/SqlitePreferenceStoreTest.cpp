// The preference file under everything that goes wrong with files: garbage in its place, another
// program holding it, writes that fail, the file vanishing mid-game, rows nobody can read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// A second, plain connection to the file: what another program (or a crash recovery) would see.
class RawDb {
 public:
  // A missing file is created by the first statement that writes, which is how the cases below
  // build databases from nothing. A failed open is only recorded, since a constructor cannot use
  // the fatal ASSERT macros.
  explicit RawDb(const fs::path& path) {
    EXPECT_EQ(sqlite3_open(path.string().c_str(), &db_), SQLITE_OK) << path;
  }
  ~RawDb() { sqlite3_close(db_); }
  // Two owners of one handle would close it twice.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs several statements separated by semicolons in one call. The message is allocated by
  // SQLite, so sqlite3_free has to release it; it accepts the null left by a success.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  // The first column of the first row as text ("" when there is no row).
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    std::string text;
    // A failed prepare leaves the statement null, so the result stays "" after the recorded
    // failure.
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(statement, 0);
      // SQL NULL comes back as a null pointer and also gives "". The text is copied here because
      // the pointer dies with the statement.
      if (value) text = reinterpret_cast<const char*>(value);
    }
    sqlite3_finalize(statement);
    return text;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Opens a store the way the tests need it. A timeout of 0 makes a locked file fail at once instead
// of waiting. A given clock must outlive the store, so the tests declare it first.
std::unique_ptr<PreferenceStore> OpenFile(const fs::path& path, int busyTimeoutMs = 100,
                                          double* clock = nullptr) {
  SqliteStoreSettings settings;
  settings.busyTimeoutMs = busyTimeoutMs;
  // The pointer is captured, not the number, so a test moves time on by assigning to its own
  // variable.
  if (clock) settings.clock = [clock] { return *clock; };
  return SqlitePreferenceStore::Open(path, settings);
}

// The value under `key` in the file's own bytes, ignoring its journal: what a power cut leaves
// when the journal's last pages never reached the disk.
std::string InTheFileItself(const fs::path& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string text;
  const std::string uri = "file:" + path.string() + "?immutable=1";
  // The result is "" when the file cannot be opened, when the table has not reached it yet, and
  // when the key has no row. A caller expecting "" therefore accepts each of these as "not in the
  // file".
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT value FROM prefs WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return text;
}

// Tells the store backed by a file from any other kind of PreferenceStore; an empty pointer gives
// false.
bool IsFileStore(const std::unique_ptr<PreferenceStore>& store) {
  return dynamic_cast<const SqlitePreferenceStore*>(store.get()) != nullptr;
}

// The copies moved aside in `dir`, without their journal files.
std::vector<fs::path> AsideCopies(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // A moved database may bring its journal files along under the same prefix. Counting them
    // would make one copy look like three.
    const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with(prefix) && !journal) found.push_back(entry.path());
  }
  return found;
}

// "20250101T120000Z"
bool IsUtcStamp(const std::string& text) {
  // The length is tested first so that the indexes are in range. Eight digits, T at 8, six digits
  // and Z at 15 make 16. Only the shape is checked: a month of 99 would pass.
  if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return false;
  for (size_t i = 0; i < 15; ++i)
    if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

// The same 3000 bytes on every run, each between 1 and 251, so there is no zero byte. The first is
// (0 * 37 + 11) % 251 + 1 = 12, whereas a SQLite file begins with the letter S, so it cannot pass
// for a database header.
std::string Garbage() {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37 + 11) % 251 + 1);
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// A file that is not a readable preference file is moved aside, never lost, never fatal.

struct UnreadableCase {
  const char* name;
  // Puts the unreadable thing at the given path, in a folder that is otherwise empty.
  std::function<void(const fs::path&)> make;
  // Set when `make` also writes -wal and -shm files; the test then checks that they moved along
  // with the file.
  bool withJournal = false;
};
// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, IsMovedAsideWithOneErrorLineAndAFreshFileWorks) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  GetParam().make(path);
  const bool wasFolder = fs::is_directory(path);
  // Taken before the store opens, because opening moves the file away and puts a new one at the
  // same path.
  const std::string original = wasFolder ? "" : test::ReadFile(path);
  const std::string originalWal = test::ReadFile(path.string() + "-wal");

  {
    // The block ends the first store before the file is opened again, so the value read below can
    // only come from disk. The log is declared first and so still listens while the store closes.
    LogCapture log;
    auto store = OpenFile(path);
    ASSERT_TRUE(IsFileStore(store));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    const auto copies = AsideCopies(dir.path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(copies.size(), 1u);
    const std::string aside = copies[0].string();
    // "prefs.sqlite.corrupt-" is 21 characters long, so what is left of the name must be exactly
    // the 16 characters of the stamp.
    EXPECT_TRUE(IsUtcStamp(copies[0].filename().string().substr(21))) << aside;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + path.string() + "'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + aside + "'"));
    if (wasFolder) {
      EXPECT_TRUE(fs::exists(copies[0] / "inside.txt"));
    } else {
      // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the failure output.
      EXPECT_TRUE(test::ReadFile(copies[0]) == original)
          << "the moved copy must keep the old bytes";
    }
    if (GetParam().withJournal) {
      // SQLite finds a journal by the name of its database, so the journal has to take on the
      // copy's new name to stay with it.
      EXPECT_TRUE(test::ReadFile(aside + "-wal") == originalWal);
      EXPECT_TRUE(fs::exists(aside + "-shm"));
    }

    EXPECT_FALSE(store->HasKey("SAVE_FISH"));
    store->SetInt("SAVE_FISH", 3);
  }
  LogCapture log;
  auto reopened = OpenFile(path);
  EXPECT_EQ(reopened->GetInt("SAVE_FISH"), 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The connection closes on return, so the file is complete before a case cuts it, damages it or
// the test reads its bytes.
void MakeDatabase(const fs::path& path, const std::string& sql) {
  RawDb db(path);
  db.Exec(sql);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableFile,
    ::testing::Values(
        UnreadableCase{"GarbageBytes", [](const fs::path& p) { test::WriteFile(p, Garbage()); }},
        UnreadableCase{"OneShortLine", [](const fs::path& p) { test::WriteFile(p, "oops\n"); }},
        UnreadableCase{"GarbageWithJournalFiles",
                       [](const fs::path& p) {
                         test::WriteFile(p, Garbage());
                         test::WriteFile(p.string() + "-wal", "old journal");
                         test::WriteFile(p.string() + "-shm", "old index");
                       },
                       true},
        UnreadableCase{"AnotherProgramsDatabase",
                       [](const fs::path& p) {
                         // A perfectly valid database, but with no prefs table: being readable by
                         // SQLite is not enough to be taken as a preference file.
                         MakeDatabase(p,
                                      "CREATE TABLE scores (id INTEGER, name TEXT);"
                                      "INSERT INTO scores VALUES (1, 'x');");
                       }},
        UnreadableCase{"PrefsTableOfAnotherShape",
                       [](const fs::path& p) {
                         MakeDatabase(p, "CREATE TABLE prefs (name TEXT, data BLOB)");
                       }},
        UnreadableCase{"PrefsTableWithoutAUniqueKey",
                       [](const fs::path& p) {
                         // The column names are the expected ones, so only the missing constraint
                         // gives it away. Without it two rows could hold the same key.
                         MakeDatabase(p, "CREATE TABLE prefs (key TEXT, type TEXT, value)");
                       }},
        UnreadableCase{"TruncatedSave",
                       [](const fs::path& p) {
                         // The page size only takes effect if it is set before the first table is
                         // made. 200 rows of 300 random bytes fill about 60 KB, far more than the
                         // cut below leaves.
                         MakeDatabase(p,
                                      "PRAGMA page_size=1024;"
                                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                      "type TEXT NOT NULL, value);"
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                                      "FROM n WHERE i < 200) INSERT INTO prefs SELECT "
                                      "'key' || i, 'string', randomblob(300) FROM n;");
                         // Leaves 3172 bytes: three whole pages and 100 bytes of the fourth, while
                         // the header still speaks of the full length.
                         fs::resize_file(p, 1024 * 3 + 100);
                       }},
        // Damage only a full check finds: reading the table alone would go fine.
        UnreadableCase{"DamagedKeyIndex",
                       [](const fs::path& p) {
                         std::string indexPage;
                         {
                           // The inner block closes the connection before the bytes are read and
                           // rewritten behind SQLite's back.
                           RawDb db(p);
                           db.Exec(
                               "PRAGMA page_size=1024;"
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                               "type TEXT NOT NULL, value);"
                               "INSERT INTO prefs VALUES ('SAVE_FISH', 'int', 3);");
                           // A TEXT primary key gets an automatic index, the only index in this
                           // file. Its root page is the page to damage; the table's own pages stay
                           // whole.
                           indexPage = db.Text(
                               "SELECT rootpage FROM sqlite_master "
                               "WHERE type = 'index'");
                         }
                         std::string bytes = test::ReadFile(p);
                         const size_t page = std::stoul(indexPage);
                         ASSERT_GE(bytes.size(), page * 1024);
                         // Pages are numbered from 1, so page 3 would be the 1024 bytes from
                         // offset 2048. The replacement has the same length, which leaves every
                         // other page where it was.
                         bytes.replace((page - 1) * 1024, 1024, Garbage().substr(0, 1024));
                         test::WriteFile(p, bytes);
                       }},
        UnreadableCase{"FolderInItsPlace",
                       [](const fs::path& p) {
                         // The folder has something in it, so the test can tell that it was moved
                         // whole and not emptied or replaced.
                         fs::create_directories(p);
                         test::WriteFile(p / "inside.txt", "keep me");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStore, EveryMovedAsideCopyIsKept) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  LogCapture log;
  test::WriteFile(path, "first garbage");
  // Opens and closes at once: the garbage is moved aside and a fresh file takes its place, which
  // the next write overwrites with new garbage.
  OpenFile(path).reset();
  test::WriteFile(path, "second garbage");
  OpenFile(path).reset();

  // The two opens can fall within the same second, so a stamp alone need not tell the copies
  // apart. Comparing contents without order shows that neither replaced the other, whatever they
  // are called.
  std::multiset<std::string> contents;
  for (const auto& copy : AsideCopies(dir.path(), "prefs.sqlite.corrupt-"))
    contents.insert(test::ReadFile(copy));
  EXPECT_EQ(contents, (std::multiset<std::string>{"first garbage", "second garbage"}));
}

// A save that cannot be opened at start used to leave the whole run on defaults in memory, never
// trying the file again: everything earned in that run was lost.
struct UnopenableCase {
  const char* name;
  // `block` sets up the obstacle before the store opens and `release` takes it away while the
  // store is running. After `release` the file must hold SAVE_FISH = 3, which the shared test body
  // expects to find.
  std::function<void(const fs::path&file)> block, release;
  bool readsSavedValues;  // what was saved before can still be read while it is blocked
  bool asPlayer = false;  // file modes bind only a user who is not root
};
void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.name; }

class UnopenableAtStart : public ::testing::TestWithParam<UnopenableCase> {};

// The other program of the locked case, between its block and its release.
std::unique_ptr<RawDb>& OtherProgram() {
  // `block` and `release` are separate callbacks with no common object, so the connection lives
  // here. It outlasts a single test, which is why `release` has to empty it.
  static std::unique_ptr<RawDb> db;
  return db;
}

// A free function, so that the test can call it directly or hand it to RunAsNobody. The clock runs
// 100 (open), 101 (poll, still blocked), 103 (poll, free but too early), 106 (poll, opened). The
// retry must therefore come more than 3 and at most 6 seconds after opening.
void ReadAsItIsRetriedEveryFewSecondsAndLosesNothing(const UnopenableCase& c,
                                                     const fs::path& path) {
  c.block(path);
  double clock = 100;
  LogCapture log;
  auto store = OpenFile(path, 0, &clock);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "progress is not being saved"));
  EXPECT_FALSE(store->SavingProblem().empty()) << "the player is told on screen";
  // Where the old rows can be read, the player sees them despite the block. Otherwise the key is
  // absent and GetInt gives 0.
  EXPECT_EQ(store->GetInt("SAVE_FISH"), c.readsSavedValues ? 3 : 0);

  store->SetInt("SAVE_COINS", 7);  // earned while the file is blocked
  clock += 1;
  store->Poll();
  c.release(path);
  clock += 2;
  store->Poll();
  EXPECT_FALSE(store->SavingProblem().empty()) << "not tried again before the interval";
  clock += 3;
  store->Poll();
  EXPECT_EQ(store->SavingProblem(), "");
  EXPECT_EQ(store->GetInt("SAVE_FISH"), 3) << "the file's own rows are taken up when it opens";
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "warned once, not once per retry";

  // The merge has to go both ways: the coins earned in memory are written out, and the fish
  // already in the file are not overwritten or dropped.
  RawDb other(path);  // written through while the game still runs
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'SAVE_COINS'"), "7");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'SAVE_FISH'"), "3");
  store.reset();
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "nothing is lost at quit";
}

TEST_P(UnopenableAtStart, IsReadAsItIsRetriedEveryFewSecondsAndLosesNothing) {
  test::TempDir dir;
  const UnopenableCase& c = GetParam();
  // The extra folder level gives a case something to block without touching the temporary folder
  // itself.
  const fs::path path = dir / "saves" / "prefs.sqlite";
  if (!c.asPlayer) return ReadAsItIsRetriedEveryFewSecondsAndLosesNothing(c, path);
  // A returned text is the reason why the body could not be run as another user; the test is then
  // skipped rather than failed.
  const std::string skip = test::RunAsNobody(
      dir.path(), [&] { ReadAsItIsRetriedEveryFewSecondsAndLosesNothing(c, path); });
  if (!skip.empty()) GTEST_SKIP() << skip;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnopenableAtStart,
    ::testing::Values(
        UnopenableCase{"LockedByAnotherProgram",
                       [](const fs::path& file) {
                         fs::create_directories(file.parent_path());
                         // The temporary store closes at the end of this statement. It has to be
                         // gone before the journal mode changes, because SQLite leaves WAL mode
                         // only when no other connection has the file open.
                         OpenFile(file)->SetInt("SAVE_FISH", 3);
                         // A rollback-journal lock keeps even readers out, unlike a WAL writer.
                         OtherProgram() = std::make_unique<RawDb>(file);
                         OtherProgram()->Exec("PRAGMA journal_mode=DELETE");
                         OtherProgram()->Exec("BEGIN EXCLUSIVE");
                       },
                       [](const fs::path&) {
                         // The commit ends the exclusive lock, and dropping the connection leaves
                         // the file to the store alone.
                         OtherProgram()->Exec("COMMIT");
                         OtherProgram().reset();
                       },
                       true},
        UnopenableCase{"FolderCannotBeMade",
                       [](const fs::path& file) {
                         // A plain file now has the folder's name, so neither the folder nor the
                         // preference file in it can be created.
                         test::WriteFile(file.parent_path(), "a file where the folder should be");
                       },
                       [](const fs::path& file) {
                         fs::remove(file.parent_path());
                         fs::create_directories(file.parent_path());
                         OpenFile(file)->SetInt("SAVE_FISH", 3);  // the file comes back
                       },
                       false},
        // SQLite opens it for reading without a word, and every write then failed on that
        // connection for good: nothing was saved all session, even once the file was writable.
        UnopenableCase{"LeftReadOnly",
                       [](const fs::path& file) {
                         fs::create_directories(file.parent_path());
                         OpenFile(file)->SetInt("SAVE_FISH", 3);
                         // This replaces the whole mode, so nobody may write, the owner included.
                         // Root would not be stopped by it, hence the second flag at the end of
                         // this case.
                         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read |
                                                   fs::perms::others_read);
                       },
                       [](const fs::path& file) {
                         fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
                       },
                       true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStore, ProgressWipedWhileTheFileWasBlockedStaysWiped) {
  test::TempDir dir;
  const fs::path path = dir / "saves" / "prefs.sqlite";
  test::WriteFile(path.parent_path(), "a file where the folder should be");
  double clock = 0;
  LogCapture log;
  auto store = OpenFile(path, 0, &clock);
  // The store has never seen SAVE_FISH at this point, so dropping the keys it knows would not be
  // enough. The wipe itself has to be remembered and applied to the file before the later write of
  // SAVE_COINS.
  store->DeleteAll();  // "start over", pressed while nothing could be saved
  store->SetInt("SAVE_COINS", 7);
  fs::remove(path.parent_path());
  fs::create_directories(path.parent_path());
  OpenFile(path)->SetInt("SAVE_FISH", 3);  // the old save comes back
  // Far enough past the retry interval for this one poll to try the file again.
  clock = 10;
  store->Poll();
  EXPECT_FALSE(store->HasKey("SAVE_FISH"));
  RawDb other(path);
  EXPECT_EQ(other.Text("SELECT count(*) FROM prefs WHERE key = 'SAVE_FISH'"), "0");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'SAVE_COINS'"), "7");
}

// A power cut used to be able to take minutes of saves: the journal reached the disk only at a
// checkpoint every few megabytes.
TEST(SqlitePreferenceStore, TheJournalIsSyncedIntoTheFileWithinTheBoundOfAWrite) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  double clock = 0;
  auto store = OpenFile(path, 100, &clock);
  // The journal calls used below are reached through the concrete type. The store also stays open
  // to the end, since closing the last connection would move the journal into the file by itself.
  auto* file = dynamic_cast<SqlitePreferenceStore*>(store.get());
  ASSERT_NE(file, nullptr);
  store->SetInt("SAVE_FISH", 3);
  // Waiting first means that the empty result below is not just a sync that has yet to finish.
  file->WaitForJournalSyncs();
  EXPECT_EQ(InTheFileItself(path, "SAVE_FISH"), "") << "the write waits in the journal";
  clock = 0.5;
  store->Poll();
  EXPECT_EQ(file->journalSyncsRequested(), 0);
  // The bound counts from the oldest unsynced write, made at 0, so the sync is due at 1.0. Had
  // this write at 0.5 restarted the count, nothing would be requested before 1.5.
  store->SetInt("SAVE_FISH", 4);  // a second write does not push the sync further out
  clock = 1.0;
  store->Poll();
  EXPECT_EQ(file->journalSyncsRequested(), 1);
  file->WaitForJournalSyncs();
  EXPECT_EQ(InTheFileItself(path, "SAVE_FISH"), "4");
}

// ---------------------------------------------------------------------------------------------
// What reaches the file, and when.

TEST(SqlitePreferenceStore, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  const std::vector<std::string> texts = {
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "k\"; DELETE FROM prefs WHERE \"1\"=\"1",
      "?1",
      ":key @key $key",
      "%_*",
      "'",
  };
  {
    auto store = OpenFile(path);
    store->SetInt("SAVE_FISH", 3);
    // Each text is used as key and as value, so both places have to be bound as data and not
    // pasted into the statement.
    for (const auto& text : texts) store->SetString(text, text);
  }
  auto store = OpenFile(path);
  EXPECT_EQ(store->GetInt("SAVE_FISH"), 3);
  for (const auto& text : texts) EXPECT_EQ(store->GetString(text, "missing"), text);
  RawDb raw(path);
  // Seven texts and SAVE_FISH make 8 rows: none was deleted by a text run as SQL, and no two keys
  // merged.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), std::to_string(texts.size() + 1));
}

TEST(SqlitePreferenceStore, EachWriteIsInTheFileWhenItReturns) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  auto store = OpenFile(path);
  // Another connection sees only committed rows. Text() finishes its statement each time, so no
  // old snapshot is kept and each query sees the latest commit.
  RawDb raw(path);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");

  store->SetInt("SAVE_FISH", 3);
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'SAVE_FISH'"), "3");
  store->SetInt("SAVE_FISH", 4);
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'SAVE_FISH'"), "4");
  store->Delete("SAVE_FISH");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'SAVE_FISH'"), "0");
}

TEST(SqlitePreferenceStoreDeathTest, AWriteSurvivesTheGameBeingKilledRightAfterIt) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  // The child never closes the file: no destructor, no checkpoint, as when the phone kills the app.
  EXPECT_EXIT(
      {
        auto store = OpenFile(path);
        store->SetInt("SAVE_FISH", 3);
        store->SetString("SAVE_NAME", "Zude");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The rows are still in the journal the child left behind, and opening the file has to recover
  // them from there.
  auto store = OpenFile(path);
  EXPECT_EQ(store->GetInt("SAVE_FISH"), 3);
  EXPECT_EQ(store->GetString("SAVE_NAME"), "Zude");
}

// ---------------------------------------------------------------------------------------------
// Writes that fail while the game runs.

enum class Retry { Save, NextChange, Closing };
// Also supplies the test names, so each text must be unique and made only of letters, digits or
// underscores.
const char* Name(Retry retry) {
  switch (retry) {
    case Retry::Save:
      return "Save";
    case Retry::NextChange:
      return "NextChange";
    case Retry::Closing:
      return "Closing";
  }
  return "Unknown";
}
void PrintTo(Retry retry, std::ostream* out) { *out << Name(retry); }

class FailedWrites : public ::testing::TestWithParam<Retry> {};

TEST_P(FailedWrites, AreKeptInMemoryAndReachTheFileOnceItIsFree) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  LogCapture log;
  // With no busy timeout each write below fails immediately instead of waiting for the other
  // connection.
  auto store = OpenFile(path, 0);
  store->SetInt("old", 1);
  {
    RawDb other(path);
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock: every write of ours now fails
    store->SetInt("SAVE_FISH", 3);
    store->SetString("SAVE_NAME", "Zude");
    // A deletion has to be kept as a pending change too; otherwise the row written earlier would
    // come back at the next start.
    store->Delete("old");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for the outage, not one per write";
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
    EXPECT_EQ(store->GetInt("SAVE_FISH"), 3);
    EXPECT_EQ(store->GetString("SAVE_NAME"), "Zude");
    EXPECT_FALSE(store->HasKey("old"));
    other.Exec("COMMIT");
  }
  switch (GetParam()) {
    case Retry::Save:
      store->Flush();
      break;
    case Retry::NextChange:
      store->SetInt("later", 4);
      break;
    case Retry::Closing:
      store.reset();
      break;
  }
  // Closes the store for the first two ways; for Closing the pointer is already empty and this
  // does nothing.
  store.reset();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  auto reopened = OpenFile(path);
  EXPECT_EQ(reopened->GetInt("SAVE_FISH"), 3);
  EXPECT_EQ(reopened->GetString("SAVE_NAME"), "Zude");
  EXPECT_FALSE(reopened->HasKey("old"));
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedWrites,
                         ::testing::Values(Retry::Save, Retry::NextChange, Retry::Closing),
                         [](const auto& info) { return std::string(Name(info.param)); });

TEST(SqlitePreferenceStore, ChangesThatNeverReachTheFileAreReportedAtClose) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  LogCapture log;
  auto store = OpenFile(path, 0);
  RawDb other(path);
  other.Exec("BEGIN IMMEDIATE");
  store->SetInt("SAVE_FISH", 3);
  // The lock is still held, so the last attempt made while closing fails as well and the change
  // has nowhere left to go. That must be said in the log.
  store.reset();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "lost"));
  other.Exec("COMMIT");
}

struct RemovalCase {
  const char* name;
  std::function<void(const fs::path& file)> remove;
};
void PrintTo(const RemovalCase& c, std::ostream* out) { *out << c.name; }

class RemovedDuringPlay : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovedDuringPlay, TheNextWriteSavesEverythingToANewFile) {
  test::TempDir dir;
  // The case that deletes the folder removes "data" only, not the temporary folder around it.
  const fs::path path = dir / "data" / "prefs.sqlite";
  LogCapture log;
  auto store = OpenFile(path);
  store->SetInt("SAVE_FISH", 3);
  store->SetString("SAVE_NAME", "Zude");
  GetParam().remove(path);

  // On POSIX systems an open file that was deleted or renamed still accepts writes, so SQLite
  // alone might report success. The store has to notice that the path no longer leads to its file,
  // and then write every value it holds, not just this one.
  store->SetInt("SAVE_LEVEL", 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "removed or replaced"));
  EXPECT_TRUE(fs::exists(path));
  store.reset();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  auto reopened = OpenFile(path);
  EXPECT_EQ(reopened->GetInt("SAVE_FISH"), 3);
  EXPECT_EQ(reopened->GetString("SAVE_NAME"), "Zude");
  EXPECT_EQ(reopened->GetInt("SAVE_LEVEL"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovedDuringPlay,
    ::testing::Values(
        RemovalCase{"FileAndJournalDeleted",
                    [](const fs::path& p) {
                      for (const char* suffix : {"", "-wal", "-shm"})
                        fs::remove(p.string() + suffix);
                    }},
        // The journal left behind belongs to the old file and must not leak into the new one.
        RemovalCase{"OnlyTheFileDeleted", [](const fs::path& p) { fs::remove(p); }},
        RemovalCase{"FolderDeleted", [](const fs::path& p) { fs::remove_all(p.parent_path()); }},
        RemovalCase{"FileRenamed",
                    [](const fs::path& p) { fs::rename(p, p.string() + ".backup"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Rows in a good file that cannot be read as values.

TEST(SqlitePreferenceStore, UnreadableRowsAreSkippedWithAnErrorAndLeftInTheFile) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite";
  // Lets the store itself create the table, so the rows added below sit in a file with the right
  // shape.
  OpenFile(path)->SetInt("good", 5);
  {
    RawDb raw(path);
    // The value column has no declared type, so each value keeps the type it is written with.
    // 1099511627776 is 2^40, too big for a 32-bit int, and 1e300 is beyond the largest float.
    // 4294967296 is 2^32, which a float could hold as a number; it is refused because a whole
    // number in a float row stands for the float's 32 bits.
    raw.Exec(
        "INSERT INTO prefs VALUES ('text int', 'int', 'abc'), ('huge int', 'int', 1099511627776),"
        "('odd type', 'colour', 3), ('null string', 'string', NULL),"
        "('bits too big', 'float', 4294967296), ('huge float', 'float', 1e300),"
        "('hand float', 'float', 2.5), ('hand string', 'string', 'plain text')");
  }
  const std::vector<std::string> bad = {"text int",     "huge int",   "odd type",
                                        "bits too big", "huge float", "null string"};
  {
    LogCapture log;
    auto store = OpenFile(path);
    // Six of the eight added rows are bad, and each gets its own line; the two typed by hand get
    // none.
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(bad.size()));
    for (const auto& key : bad) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + key + "'")) << key;
      EXPECT_FALSE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(store->GetInt("good"), 5);
    // Numbers and text typed in by hand are accepted as they are.
    EXPECT_EQ(store->GetFloat("hand float"), 2.5f);
    EXPECT_EQ(store->GetString("hand string"), "plain text");

    // A skipped row must not block its key: a new value replaces the row, and deleting a key that
    // HasKey denies still removes it from the file.
    store->SetInt("text int", 1);
    store->Delete("odd type");
  }
  RawDb raw(path);
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key IN ('huge int', 'null string')"), "2")
      << "rows the game could not read stay in the file";
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'odd type'"), "0");
  // Four of the six bad rows are left by now, one having been replaced and one deleted.
  LogCapture quiet;  // the rows still in the file are reported again
  EXPECT_EQ(OpenFile(path)->GetInt("text int"), 1);
}

}  // namespace
}  // namespace hc
