#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace hc {

// The game's saved progress, as the game reads and writes it. Each value keeps its type: a key
// written with SetInt reads as the default through GetFloat or GetString. Until a store is
// installed the values live in memory only.
class PlayerPrefs {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every write is already durable when it returns; this only retries writes that failed.
  static void Save();
  // The shell calls these once a frame (see PreferenceStore::Poll and SavingProblem).
  static void Poll();
  static std::string SavingProblem();

  // Installs the backend, closing the previous one. Null installs an empty in-memory store, which
  // is also how the app closes the file at quit (a file left open loses nothing: every write is
  // committed, SQLite only tidies its journal at the next start).
  static void SetStore(std::unique_ptr<PreferenceStore> store);
  static PreferenceStore& Store();
  // Opens "<data directory>/prefs.sqlite" and installs it.
  static void OpenDefault();
  // The same saved values, for a copy of the game that must not write them: changes stay in
  // memory, and SavingProblem() is `problem`.
  static void OpenDefaultWithoutSaving(std::string problem);
};

}  // namespace hc
