#include "engine/platform/PlayerPrefs.h"

#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace hc {

static_assert(sizeof(int) == sizeof(std::int32_t), "saved ints are 32-bit");

namespace {

// Never destroyed: a store torn down by static destruction could log through a sink that is
// already gone. The app closes the file itself with SetStore(nullptr).
std::unique_ptr<PreferenceStore>& Installed() {
  static auto* store =
      new std::unique_ptr<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  return *store;
}

std::filesystem::path DefaultFile() { return DataDirectory::Get() / "prefs.sqlite"; }

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Flush(); }
void PlayerPrefs::Poll() { Store().Poll(); }
std::string PlayerPrefs::SavingProblem() { return Store().SavingProblem(); }

void PlayerPrefs::SetStore(std::unique_ptr<PreferenceStore> store) {
  Installed() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

PreferenceStore& PlayerPrefs::Store() { return *Installed(); }

void PlayerPrefs::OpenDefault() {
  // Close the current file before reading it again: its destructor may still save retried writes.
  SetStore(nullptr);
  SetStore(SqlitePreferenceStore::Open(DefaultFile()));
}

void PlayerPrefs::OpenDefaultWithoutSaving(std::string problem) {
  SetStore(nullptr);
  SetStore(SqlitePreferenceStore::OpenWithoutSaving(DefaultFile(), std::move(problem)));
}

}  // namespace hc
