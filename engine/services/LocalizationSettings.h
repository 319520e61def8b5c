#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/AsyncOperationHandle.h"
#include "engine/services/Locale.h"
#include "engine/services/StringTable.h"

namespace hc {

// The localization package: the game's languages, the one selected, and string tables by name.
// Like the package it stands in for, it answers asynchronously: initialisation and every table
// request finish at the start of a later frame, never in the call that asked.
class LocalizationSettings : public EngineSystem {
 public:
  static constexpr SystemOrder kOrder = SystemOrder::Localization;
  struct Settings {
    // Holds one folder per table, one file per locale: <tables>/<table>/<locale code>.json.
    std::filesystem::path tablesFolder;
    std::vector<Locale> locales;
  };
  // assets/strings, with the locales of assets/strings/locales.json.
  static Settings DefaultSettings();
  // Reads {"locales": [{"code": "en", "name": "English"}, ...]}; the order is the game's language
  // index. Entries without a code, or repeating one, are logged and left out; a file that cannot
  // be read, or lists none, is logged and gives BuiltInLocales().
  static std::vector<Locale> ReadLocales(const std::filesystem::path& file);
  // The game's ten languages, for when the locale file is unusable.
  static std::vector<Locale> BuiltInLocales();

  static LocalizationSettings& Get();

  LocalizationSettings();

  // Replaces the locales and the folder and picks the start-up locale again (without raising
  // SelectedLocaleChanged). Tables already loaded are forgotten. An empty locale list is refused.
  void Configure(Settings settings);

  AsyncOperationHandle<std::monostate> InitializationOperation() const { return initialization_; }

  const std::vector<Locale>& AvailableLocales() const { return settings_.locales; }
  // The device's language when a locale speaks it, else English (else the first locale). Readable
  // at once, before initialisation has finished.
  const Locale& SelectedLocale() const { return settings_.locales[selected_]; }
  // Raises SelectedLocaleChanged when the locale really changes; a locale that is not available
  // is logged and ignored.
  void SetSelectedLocale(const Locale& locale);
  Event<const Locale&> SelectedLocaleChanged;

  // The table in the locale selected when asked, on a later frame. A missing or malformed file
  // fails the request; operationException() names the file and the fault.
  AsyncOperationHandle<StringTable> GetTableAsync(std::string_view tableName);

  // Finishes initialisation and the requests made before this frame.
  void BeginFrame() override;

  // The index of the available locale that speaks `language` (same code, else same language
  // with another script or region), or -1.
  int LocaleIndexFor(SystemLanguage language) const;

 private:
  struct Request {
    AsyncOperationHandle<StringTable> handle;
    std::string table;
    std::string localeCode;
    int frame;
  };

  void PickStartupLocale();

  Settings settings_;
  size_t selected_ = 0;
  AsyncOperationHandle<std::monostate> initialization_;
  int createdFrame_;
  std::vector<Request> requests_;
  std::map<std::pair<std::string, std::string>, StringTable> loaded_;  // (table, locale code)
};

}  // namespace hc
