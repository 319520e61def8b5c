#include "engine/platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <span>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"

namespace hc {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

enum class OpenProblem {
  None,
  Unreadable,   // not a preference file we can read: moved aside and replaced by a fresh one
  Unavailable,  // busy, disk trouble, out of memory: left where it is for the next run
};

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Only a file that cannot be read as a database at all is moved aside (besides one that reads but
// is not ours). A file merely locked by another program, or on a disk that hiccups, is a good save
// we must not take from the player.
OpenProblem Classify(int rc, const fs::path& path) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return OpenProblem::Unreadable;
    case SQLITE_CANTOPEN:
      // Something is there and cannot be opened (a folder, a special file); with nothing there the
      // folder itself is the trouble and moving would not help.
      return Exists(path) ? OpenProblem::Unreadable : OpenProblem::Unavailable;
    default:
      return OpenProblem::Unavailable;
  }
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_type(statement, column) == SQLITE_BLOB
                         ? sqlite3_column_blob(statement, column)
                         : static_cast<const void*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);  // after the pointer, as SQLite asks
  return data && size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                          : std::string();
}

struct Outcome {
  int rc = SQLITE_OK;
  std::string message;
  explicit operator bool() const { return rc == SQLITE_OK; }
};

// Runs one fixed statement (never one built from saved text) to the end; `row` sees each row.
Outcome Run(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
      if (row) row(raw);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db)};
  return {};
}

// One saved row back into `value`, or false with the reason it cannot be one.
bool DecodeRow(sqlite3_stmt* row, PrefValue* value, std::string* why) {
  const std::string type =
      sqlite3_column_type(row, 1) == SQLITE_TEXT ? ColumnBytes(row, 1) : std::string();
  const int storage = sqlite3_column_type(row, 2);
  if (type == kTypeInt) {
    if (storage != SQLITE_INTEGER) {
      *why = "an int whose value is not a whole number";
      return false;
    }
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      *why = "the int " + std::to_string(v) + " does not fit in 32 bits";
      return false;
    }
    value->emplace<std::int32_t>(static_cast<std::int32_t>(v));
    return true;
  }
  if (type == kTypeFloat) {
    if (storage == SQLITE_INTEGER) {
      const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
      if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
        *why = "a float whose bit pattern is out of range";
        return false;
      }
      value->emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      return true;
    }
    if (storage == SQLITE_FLOAT) {
      // A plain number, as someone editing the file by hand would write it.
      const double v = sqlite3_column_double(row, 2);
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
        std::ostringstream text;
        text << "the number " << v << " is too large for a float";
        *why = text.str();
        return false;
      }
      value->emplace<float>(static_cast<float>(v));
      return true;
    }
    *why = "a float whose value is not a number";
    return false;
  }
  if (type == kTypeString) {
    if (storage != SQLITE_BLOB && storage != SQLITE_TEXT) {
      *why = "a string whose value is missing";
      return false;
    }
    value->emplace<std::string>(ColumnBytes(row, 2));
    return true;
  }
  *why = "unknown type '" + type + "'";
  return false;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

struct MovedAside {
  bool ok = false;
  std::string to;
  bool withJournal = false;  // the -wal or -shm file went along
  std::string error;
};

// Moves `path` and its -wal/-shm files to "<path>.corrupt-<UTC time>" plus the same suffixes, so
// the moved copy still opens in SQLite together with its journal. An earlier copy is never
// replaced.
MovedAside MoveAside(const fs::path& path) {
  const std::string from = path.string();
  const std::string base = from + ".corrupt-" + UtcStamp();
  MovedAside result;
  result.to = base;
  for (int n = 2; Exists(result.to) || Exists(result.to + "-wal") || Exists(result.to + "-shm");
       ++n)
    result.to = base + "-" + std::to_string(n);

  bool movedMain = false;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string source = from + suffix;
    if (!Exists(source)) continue;
    std::error_code ec;
    fs::rename(source, result.to + suffix, ec);
    if (ec) {
      result.error = movedMain ? "moved it to '" + result.to + "' but could not move '" + source +
                                     "' (" + ec.message() + ")"
                               : "could not move '" + source + "' aside (" + ec.message() + ")";
      return result;
    }
    if (*suffix)
      result.withJournal = true;
    else
      movedMain = true;
  }
  result.ok = true;
  return result;
}

// Every saved row into `values`; rows that cannot be read are logged and skipped (they stay in
// the file untouched). On failure `values` is left empty.
Outcome ReadRows(sqlite3* db, const std::string& file, PrefMap* values) {
  Outcome r = Run(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      Log::Error("preference store: ignoring a saved value in '", file,
                 "' whose key is not text; it is left in the file as it is");
      return;
    }
    std::string key = ColumnBytes(row, 0);
    std::string why;
    PrefValue value;
    if (!DecodeRow(row, &value, &why)) {
      Log::Error("preference store: ignoring saved value '", key, "' in '", file, "': ", why,
                 "; the game reads its default until it saves that key again");
      return;
    }
    values->insert_or_assign(std::move(key), std::move(value));
  });
  if (!r) values->clear();
  return r;
}

// The saved values of a file we cannot open for writing: read-only first (sees the journal), then
// the file's bytes as they are (a folder where the journal's shared memory cannot be made, a lock
// that keeps readers out). False when neither reads; `values` is then empty.
bool ReadAsItIs(const fs::path& path, PrefMap* values) {
  const fs::path real = DataFile::WithRealFolder(path);
  std::string uri = "file:";
  for (char ch : real.string()) {
    if (ch == '%' || ch == '?' || ch == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(ch));
      uri += escaped;
    } else {
      uri += ch;
    }
  }
  // A reader of a file it may not write would leave a journal and a shared-memory file of the same
  // read-only mode beside it, and those would keep every later write out once the file is
  // writable again: such a file is read from its own bytes only.
  const bool mayWrite = ::access(real.c_str(), W_OK) == 0;
  const char* const modes[] = {"?mode=ro", "?immutable=1"};
  for (const char* mode : std::span(modes).subspan(mayWrite ? 0 : 1)) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2((uri + mode).c_str(), &raw,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) continue;
    if (ReadRows(raw, path.string(), values)) return true;
  }
  return false;
}

std::unique_ptr<PreferenceStore> InMemoryFallback() {
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace

// One open database file with its statements prepared once for the life of the file.
class SqlitePreferenceStore::Connection {
 public:
  struct Opened {
    std::unique_ptr<Connection> connection;
    OpenProblem problem = OpenProblem::None;
    std::string reason;
  };

  // Opens or creates the file and checks it is ours. With `values` the saved rows are read into it
  // (rows that cannot be read are logged and skipped, and stay in the file untouched).
  static Opened Open(const fs::path& path, const SqliteStoreSettings& settings, PrefMap* values);

  // One transaction: the latest value (or absence) of each of `keys`, or with `rewriteAll` the
  // whole table replaced by `values`. Nothing is half-written when it fails.
  bool Write(const PrefMap& values, const std::set<std::string, std::less<>>& keys, bool rewriteAll,
             std::string* error);

  // True once the file at the path is not the one we hold open (removed, renamed or replaced):
  // SQLite would go on writing happily into the orphaned file.
  bool wal() const { return wal_; }

  bool HasMoved() const {
    int moved = 0;
    return sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
  }

 private:
  Connection() = default;
  Outcome Prepare();
  bool Step(sqlite3_stmt* statement);
  bool Upsert(const std::string& key, const PrefValue& value);
  bool Remove(const std::string& key);

  DbHandle db_;  // declared first so it closes after the statements below are finalized
  Statement begin_, commit_, rollback_, upsert_, remove_, removeAll_;
  std::string error_;
  bool wal_ = false;
};

// Syncs the journal to the disk and folds it into the file, on its own thread and connection, so
// the game thread neither waits for the disk nor pays for a checkpoint inside a write.
class SqlitePreferenceStore::JournalSyncer {
 public:
  explicit JournalSyncer(const fs::path& path)
      : path_(DataFile::WithRealFolder(path)), thread_([this] { Loop(); }) {}
  ~JournalSyncer() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();  // after a last sync of whatever was written
  }
  JournalSyncer(const JournalSyncer&) = delete;
  JournalSyncer& operator=(const JournalSyncer&) = delete;

  void Wrote() { written_.fetch_add(1, std::memory_order_relaxed); }
  void Request() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      ++requested_;
    }
    wake_.notify_one();
  }
  void WaitIdle() {
    std::unique_lock<std::mutex> hold(lock_);
    idle_.wait(hold, [&] { return completed_ >= requested_; });
  }

 private:
  // Without frames to hand it requests (a long load, a tool) the worker still syncs what was
  // written within this.
  static constexpr auto kBackstop = std::chrono::seconds(2);

  void Loop() {
    sqlite3* db = nullptr;
    uint64_t synced = 0;
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      wake_.wait_for(hold, kBackstop, [&] { return stop_ || requested_ > completed_; });
      const int64_t target = requested_;
      const uint64_t seen = written_.load(std::memory_order_relaxed);
      if (target > completed_ || seen != synced) {
        hold.unlock();
        Sync(db);
        hold.lock();
        synced = seen;
        completed_ = target;
        idle_.notify_all();
      }
      if (stop_) break;
    }
    hold.unlock();
    sqlite3_close_v2(db);
  }

  void Sync(sqlite3*& db) {
    if (!db) {
      if (sqlite3_open_v2(path_.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                          nullptr) == SQLITE_OK)
        Run(db, "PRAGMA synchronous=NORMAL");  // a checkpoint then syncs the journal, then the file
    }
    int frames = -1, copied = -1;
    const int rc =
        db ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied)
           : SQLITE_CANTOPEN;
    // A reader of another program can hold frames back from the file: sync the journal itself.
    if (rc != SQLITE_OK || copied < frames) {
      const int fd = ::open((path_.string() + "-wal").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
      }
    }
  }

  const fs::path path_;
  std::mutex lock_;
  std::condition_variable wake_, idle_;
  int64_t requested_ = 0, completed_ = 0;
  bool stop_ = false;
  std::atomic<uint64_t> written_{0};
  std::thread thread_;  // last: starts once everything above exists
};

auto SqlitePreferenceStore::Connection::Open(const fs::path& path,
                                             const SqliteStoreSettings& settings, PrefMap* values)
    -> Opened {
  const auto fail = [&](int rc, std::string reason) {
    return Opened{nullptr, Classify(rc, path), std::move(reason)};
  };
  const auto unreadable = [](std::string reason) {
    return Opened{nullptr, OpenProblem::Unreadable, std::move(reason)};
  };

  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);  // else open fails

  std::unique_ptr<Connection> c(new Connection);
  sqlite3* db = nullptr;
  // Never through a link in the file's place, as with every file the game writes.
  const int rc =
      sqlite3_open_v2(DataFile::WithRealFolder(path).string().c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  c->db_.reset(db);
  if (rc != SQLITE_OK && db && sqlite3_extended_errcode(db) == SQLITE_CANTOPEN_SYMLINK)
    return Opened{nullptr, OpenProblem::Unavailable, DataFile::kLinkRefused};
  if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : "out of memory");
  // SQLite quietly opens a file it may not write for reading only, and every write would then
  // fail on this connection for good: such a file takes the path of one held by another program,
  // read as it is and tried again until it can be written.
  if (sqlite3_db_readonly(db, "main") == 1)
    return Opened{nullptr, OpenProblem::Unavailable, "it can only be opened for reading"};
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, settings.busyTimeoutMs);
  // Until the file proves to be ours, closing must not fold its journal into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Nothing is written until the file is known to be ours, so a copy moved aside keeps its exact
  // bytes. The first read is where "not a database" shows.
  std::string check;
  Outcome r = Run(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    if (check.empty()) check = ColumnBytes(row, 0);
  });
  if (!r) return fail(r.rc, r.message);
  if (check != "ok") return unreadable("it fails SQLite's integrity check: " + check);

  std::set<std::string> columns;
  r = Run(db, "SELECT name FROM pragma_table_info('prefs')",
          [&](sqlite3_stmt* row) { columns.insert(ColumnBytes(row, 0)); });
  if (!r) return fail(r.rc, r.message);
  const bool fresh = columns.empty();
  if (fresh) {
    int objects = 0;
    r = Run(db, "SELECT count(*) FROM sqlite_master",
            [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); });
    if (!r) return fail(r.rc, r.message);
    if (objects > 0) return unreadable("it is a database without a prefs table");
  } else if (!columns.count("key") || !columns.count("type") || !columns.count("value")) {
    return unreadable("its prefs table lacks the key, type and value columns");
  } else if (r = c->Prepare(); !r) {
    // A plain SQL error means a prefs table of another shape (say, a key that is not unique).
    if ((r.rc & 0xff) == SQLITE_ERROR)
      return unreadable("its prefs table has another layout (" + r.message + ")");
    return fail(r.rc, r.message);
  }

  std::string journal;
  r = Run(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { journal = ColumnBytes(row, 0); });
  if (!r) return fail(r.rc, r.message);
  if (journal != "wal") {
    // WAL needs shared memory, which some file systems lack. The rollback journal with a sync on
    // every commit is as safe, only slower.
    Log::Warning("preference store: '", path.string(), "' cannot use WAL (journal mode is '",
                 journal, "'); saving with a full sync on every write");
  }
  r = Run(db, journal == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (!r) return fail(r.rc, r.message);
  c->wal_ = journal == "wal";
  // Checkpoints are the journal syncer's, off the game thread.
  if (c->wal_ && !(r = Run(db, "PRAGMA wal_autocheckpoint=0"))) return fail(r.rc, r.message);

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if (fresh) {
    // No type on value: the column keeps each value's own storage class (integer bits, blob).
    r = Run(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
    if (r) r = c->Prepare();
    if (!r) return fail(r.rc, r.message);
  }

  if (values) {
    r = ReadRows(db, path.string(), values);
    if (!r) return fail(r.rc, r.message);
  }
  return Opened{std::move(c), OpenProblem::None, {}};
}

Outcome SqlitePreferenceStore::Connection::Prepare() {
  const struct {
    Statement* target;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&remove_, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    sqlite3_stmt* raw = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_.get(), s.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    s.target->reset(raw);
    if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db_.get())};
  }
  return {};
}

bool SqlitePreferenceStore::Connection::Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_.get());  // reset would replace it
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::Connection::Upsert(const std::string& key, const PrefValue& value) {
  sqlite3_stmt* s = upsert_.get();
  int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kTypeInt, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kTypeFloat, -1, SQLITE_STATIC);
    // The bit pattern, not a REAL: SQLite turns NaN into NULL and may store -0.0 as integer 0.
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kTypeString, -1, SQLITE_STATIC);
    // A blob keeps every byte, NULs and invalid UTF-8 included.
    if (rc == SQLITE_OK) rc = sqlite3_bind_blob64(s, 3, text.data(), text.size(), SQLITE_STATIC);
  }
  if (rc != SQLITE_OK) {
    error_ = sqlite3_errmsg(db_.get());
    sqlite3_clear_bindings(s);
    return false;
  }
  return Step(s);
}

bool SqlitePreferenceStore::Connection::Remove(const std::string& key) {
  sqlite3_stmt* s = remove_.get();
  if (sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
    error_ = sqlite3_errmsg(db_.get());
    sqlite3_clear_bindings(s);
    return false;
  }
  return Step(s);
}

bool SqlitePreferenceStore::Connection::Write(const PrefMap& values,
                                              const std::set<std::string, std::less<>>& keys,
                                              bool rewriteAll, std::string* error) {
  bool ok = Step(begin_.get());
  if (ok && rewriteAll) {
    ok = Step(removeAll_.get());
    for (auto it = values.begin(); ok && it != values.end(); ++it)
      ok = Upsert(it->first, it->second);
  } else if (ok) {
    for (auto it = keys.begin(); ok && it != keys.end(); ++it) {
      auto value = values.find(*it);
      ok = value != values.end() ? Upsert(*it, value->second) : Remove(*it);
    }
  }
  if (ok) ok = Step(commit_.get());
  if (!ok) {
    *error = error_;
    if (!sqlite3_get_autocommit(db_.get())) Step(rollback_.get());
  }
  return ok;
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const fs::path& path,
                                                             const SqliteStoreSettings& settings) {
  const std::string file = path.string();
  PrefMap values;
  Connection::Opened opened = Connection::Open(path, settings, &values);
  if (opened.connection) {
    Log::Info("preference store: '", file, "' (", values.size(), " saved values)");
    return std::unique_ptr<PreferenceStore>(
        new SqlitePreferenceStore(path, settings, std::move(opened.connection), std::move(values)));
  }
  if (opened.problem == OpenProblem::Unavailable) {
    const bool read = ReadAsItIs(path, &values);
    auto store = std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(path, settings, nullptr, std::move(values)));
    store->mergeOnReopen_ = true;
    store->failing_ = true;
    store->nextReopen_ = store->Now() + settings.reopenInterval;
    store->problem_ = "Progress is not being saved: the save file cannot be opened (" +
                      opened.reason + "). The game keeps trying.";
    Log::Error(
        "preference store: could not open '", file, "' for saving (", opened.reason, "); ",
        read ? "read its " + std::to_string(store->values_.size()) + " saved values as they are"
             : "could not read it either",
        "; progress is not being saved for now: the file is tried again every ",
        settings.reopenInterval, " s and what is earned meanwhile is saved once it opens");
    return store;
  }

  const MovedAside moved = MoveAside(path);
  if (!moved.ok) {
    Log::Error("preference store: '", file, "' is not a readable preference file (", opened.reason,
               "); ", moved.error, "; progress in this run is kept in memory only");
    return InMemoryFallback();
  }
  Connection::Opened fresh = Connection::Open(path, settings, nullptr);
  if (!fresh.connection) {
    Log::Error("preference store: '", file, "' is not a readable preference file (", opened.reason,
               "); moved it to '", moved.to, "' but could not start a fresh one (", fresh.reason,
               "); progress in this run is kept in memory only");
    return InMemoryFallback();
  }
  Log::Error("preference store: '", file, "' is not a readable preference file (", opened.reason,
             "); moved it to '", moved.to, "'",
             moved.withJournal ? " with its -wal/-shm files" : "", " and started a fresh one");
  return std::unique_ptr<PreferenceStore>(
      new SqlitePreferenceStore(path, settings, std::move(fresh.connection), PrefMap{}));
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::OpenWithoutSaving(const fs::path& path,
                                                                          std::string problem) {
  PrefMap values;
  ReadAsItIs(path, &values);
  Log::Info("preference store: read ", values.size(), " saved values from '", path.string(),
            "'; nothing is saved to it in this run");
  return std::make_unique<MemoryPreferenceStore>(std::move(values), std::move(problem));
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path path, const SqliteStoreSettings& settings,
                                             std::unique_ptr<Connection> connection, PrefMap values)
    : path_(std::move(path)), settings_(settings), values_(std::move(values)) {
  if (connection) Opened(std::move(connection));
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  nextReopen_ = 0;  // one last try at a file that would not open
  Flush();
  syncer_.reset();  // the journal's last sync, before the file closes
  if (rewriteAll_) {
    Log::Error("preference store: could not rewrite '", path_.string(),
               "': it still holds older values, and the ", values_.size(),
               " values of this run are lost");
  } else if (!unsaved_.empty()) {
    Log::Error("preference store: the latest changes to ", unsaved_.size(),
               " keys could not be saved to '", path_.string(), "' and are lost");
  }
}

const PrefValue* SqlitePreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SqlitePreferenceStore::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (SamePrefValue(it->second, value)) return;  // a game that saves every frame costs nothing
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  unsaved_.emplace(key);
  Flush();
}

void SqlitePreferenceStore::Delete(std::string_view key) {
  // Written even for a key we do not hold: it may be a saved row we could not read at open.
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  unsaved_.emplace(key);
  Flush();
}

void SqlitePreferenceStore::DeleteAll() {
  values_.clear();
  unsaved_.clear();
  rewriteAll_ = true;
  Flush();
}

void SqlitePreferenceStore::Flush() {
  if (unsaved_.empty() && !rewriteAll_) return;

  if (connection_ && connection_->HasMoved()) {
    Log::Error("preference store: '", path_.string(),
               "' was removed or replaced while the game ran; writing all ", values_.size(),
               " values to a new file there");
    syncer_.reset();
    connection_.reset();
    rewriteAll_ = true;
  }
  if (!connection_ && !Reopen()) return;

  std::string error;
  if (!connection_->Write(values_, unsaved_, rewriteAll_, &error)) return ReportFailedWrite(error);
  unsaved_.clear();
  rewriteAll_ = false;
  Written();
  if (failing_) {
    failing_ = false;
    problem_.clear();
    Log::Info("preference store: saving to '", path_.string(), "' works again; nothing was lost");
  }
}

bool SqlitePreferenceStore::Reopen() {
  // A file that would not open at start is tried every few seconds, not with every change.
  if (mergeOnReopen_ && Now() < nextReopen_) return false;
  PrefMap onDisk;
  // A journal a removed file left behind is dropped by SQLite itself: it never replays a journal
  // into an empty file.
  Connection::Opened opened =
      Connection::Open(path_, settings_, mergeOnReopen_ ? &onDisk : nullptr);
  if (!opened.connection) {
    nextReopen_ = Now() + settings_.reopenInterval;
    ReportFailedWrite(opened.reason);
    return false;
  }
  if (mergeOnReopen_) {
    // What the game changed meanwhile wins; every other row is the file's, as saved (unless the
    // game wiped its progress meanwhile: then the file is rewritten from what the game holds).
    if (!rewriteAll_)
      for (auto& [key, value] : onDisk)
        if (!unsaved_.count(key)) values_.insert_or_assign(key, std::move(value));
    mergeOnReopen_ = false;
  } else {
    rewriteAll_ = true;
  }
  Opened(std::move(opened.connection));
  return true;
}

void SqlitePreferenceStore::Opened(std::unique_ptr<Connection> connection) {
  connection_ = std::move(connection);
  syncer_ = connection_->wal() ? std::make_unique<JournalSyncer>(path_) : nullptr;
  unsyncedSince_.reset();
}

void SqlitePreferenceStore::Written() {
  if (!syncer_) return;
  syncer_->Wrote();
  if (!unsyncedSince_) unsyncedSince_ = Now();
  RequestSyncIfDue();
}

void SqlitePreferenceStore::RequestSyncIfDue() {
  if (!syncer_ || !unsyncedSince_ || Now() - *unsyncedSince_ < settings_.journalSyncDelay) return;
  unsyncedSince_.reset();
  ++syncsRequested_;
  syncer_->Request();
}

void SqlitePreferenceStore::Poll() {
  if (!connection_ && mergeOnReopen_ && Now() >= nextReopen_) {
    if (!unsaved_.empty() || rewriteAll_)
      Flush();
    else if (Reopen() && failing_) {
      failing_ = false;
      problem_.clear();
      Log::Info("preference store: '", path_.string(), "' opens for saving now");
    }
  }
  RequestSyncIfDue();
}

std::string SqlitePreferenceStore::SavingProblem() const { return problem_; }

void SqlitePreferenceStore::WaitForJournalSyncs() {
  if (syncer_) syncer_->WaitIdle();
}

double SqlitePreferenceStore::Now() const {
  if (settings_.clock) return settings_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SqlitePreferenceStore::ReportFailedWrite(const std::string& reason) {
  problem_ = "Progress is not being saved: " + reason + ". The game keeps trying.";
  if (failing_) return;  // once per outage, not once per frame
  failing_ = true;
  Log::Error("preference store: could not save to '", path_.string(), "' (", reason,
             "); the game keeps its progress in memory and tries again with every change");
}

}  // namespace hc
