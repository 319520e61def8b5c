#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace hc {

struct SqliteStoreSettings {
  // How long a write waits for another program that holds the file (a second copy of the game, a
  // sqlite3 shell) before it counts as failed and is retried with the next change.
  int busyTimeoutMs = 100;
};

// Saved progress in one SQLite file (table prefs: key, type, value). The whole table is read into
// memory at open; every Set/Delete is then its own committed transaction in WAL mode with
// synchronous=NORMAL, so a value survives the game being killed the moment the call returns (a
// power cut may still take the last few). Floats are stored as their 32-bit pattern and strings as
// blobs, so both read back byte for byte.
//
// A write that fails (disk full, file locked, file removed) is logged once, the value stays in
// memory and the write is retried with every later change, with Flush() and at close.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Never fails. A file that is not a readable preference file is moved aside to
  // "<name>.corrupt-<UTC time>" (with its -wal/-shm files) and a fresh one is started in its place.
  // When no file can be used at all the answer is an in-memory store, with an error line saying so.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path,
                                               const SqliteStoreSettings& settings = {});

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  const PrefValue* Find(std::string_view key) const override;
  void Set(std::string_view key, PrefValue value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  void Flush() override;

  const std::filesystem::path& Path() const { return path_; }

 private:
  class Connection;

  SqlitePreferenceStore(std::filesystem::path path, const SqliteStoreSettings& settings,
                        std::unique_ptr<Connection> connection, PrefMap values);
  void ReportFailedWrite(const std::string& reason);

  std::filesystem::path path_;
  SqliteStoreSettings settings_;
  std::unique_ptr<Connection> connection_;  // null while the file is gone and could not be reopened
  PrefMap values_;                          // what the game reads: always the latest value
  std::set<std::string, std::less<>> unsaved_;  // keys whose latest change is not on disk yet
  bool rewriteAll_ = false;                     // the file must be wiped and rewritten from values_
  bool failing_ = false;  // writes are failing; logged once until they work again
};

}  // namespace hc
