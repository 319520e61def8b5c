#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace hc {

struct SqliteStoreSettings {
  // How long a write waits for another program that holds the file (a second copy of the game, a
  // sqlite3 shell) before it counts as failed and is retried with the next change.
  int busyTimeoutMs = 100;
  // A committed write reaches the disk's journal this long after it (give or take a frame): the
  // most a power cut can take. The sync runs on a worker thread, never on the game thread.
  double journalSyncDelay = 1.0;
  // How often a save file that could not be opened for writing is tried again.
  double reopenInterval = 5.0;
  // Seconds on a steady clock; both delays above count on it. Unset: the system's steady clock.
  std::function<double()> clock;
};

// Saved progress in one SQLite file (table prefs: key, type, value). The whole table is read into
// memory at open; every Set/Delete is then its own committed transaction in WAL mode with
// synchronous=NORMAL, so a value survives the game being killed the moment the call returns. The
// journal is synced to the disk and folded into the file by a worker thread about a second after
// a write (journalSyncDelay), so a power cut takes at most the last two seconds. Floats are stored
// as their 32-bit pattern and strings as blobs, so both read back byte for byte.
//
// A write that fails (disk full, file locked, file removed) is logged once, the value stays in
// memory and the write is retried with every later change, with Flush() and at close.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Never fails. A file that is not a readable preference file is moved aside to
  // "<name>.corrupt-<UTC time>" (with its -wal/-shm files) and a fresh one is started in its place.
  // A file that cannot be opened for writing (held by another program, a read-only folder or file,
  // a link in its place, which is never followed) is read as it is where it can be; the store then
  // tries it again every reopenInterval and writes what was earned meanwhile through once it
  // opens, and SavingProblem() says progress is not saved.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path,
                                               const SqliteStoreSettings& settings = {});
  // For a copy of the game that must not write the save: the saved values read as they are, and
  // every change kept in memory only, with `problem` as its SavingProblem(). Never writes a file.
  static std::unique_ptr<PreferenceStore> OpenWithoutSaving(const std::filesystem::path& path,
                                                            std::string problem);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  const PrefValue* Find(std::string_view key) const override;
  void Set(std::string_view key, PrefValue value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  void Flush() override;
  void Poll() override;
  std::string SavingProblem() const override;

  const std::filesystem::path& Path() const { return path_; }
  // Journal syncs handed to the worker so far, and a wait until it has done them all (tests).
  int64_t journalSyncsRequested() const { return syncsRequested_; }
  void WaitForJournalSyncs();

 private:
  class Connection;
  class JournalSyncer;

  SqlitePreferenceStore(std::filesystem::path path, const SqliteStoreSettings& settings,
                        std::unique_ptr<Connection> connection, PrefMap values);
  void ReportFailedWrite(const std::string& reason);
  double Now() const;
  void Opened(std::unique_ptr<Connection> connection);
  bool Reopen();
  void Written();
  void RequestSyncIfDue();

  std::filesystem::path path_;
  SqliteStoreSettings settings_;
  std::unique_ptr<Connection> connection_;  // null while the file is gone and could not be reopened
  PrefMap values_;                          // what the game reads: always the latest value
  std::set<std::string, std::less<>> unsaved_;  // keys whose latest change is not on disk yet
  bool rewriteAll_ = false;                     // the file must be wiped and rewritten from values_
  bool failing_ = false;  // writes are failing; logged once until they work again
  // The file could not be opened for writing at start: when it opens, only what changed since is
  // written, over the rows already in the file, and rows we could not read are taken up.
  bool mergeOnReopen_ = false;
  double nextReopen_ = 0;
  std::string problem_;                    // SavingProblem()
  std::unique_ptr<JournalSyncer> syncer_;  // with connection_, in WAL mode
  std::optional<double> unsyncedSince_;    // the first write the journal's sync has not covered
  int64_t syncsRequested_ = 0;
};

}  // namespace hc
