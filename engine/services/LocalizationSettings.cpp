/*
 * Keeps the list of languages and the selected index, and answers string table requests from a
 * cache or from disk. The start-up locale is picked during construction, so it can be read at
 * once, while table requests queue up until BeginFrame handles them. BeginFrame completes
 * initialisation first and then the requests of earlier frames. Each request carries the locale
 * code it was made with, so changing the selection does not redirect it.
 */
#include "engine/services/LocalizationSettings.h"

#include <algorithm>
#include <optional>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataReader.h"
#include "engine/platform/AssetDirectory.h"

namespace hc {

std::vector<Locale> LocalizationSettings::BuiltInLocales() {
  // The position is the language index: zh-Hans is 0, en is 1.
  return {
      {"zh-Hans", "简体中文"},    {"en", "English"}, {"de", "Deutsch"},
      {"id", "Bahasa Indonesia"}, {"ja", "日本語"},  {"ko", "한국어"},
      {"pt", "Português"},        {"ru", "Русский"}, {"es", "Español"},
      {"vi", "Tiếng Việt"},
  };
}

std::vector<Locale> LocalizationSettings::ReadLocales(const std::filesystem::path& file) {
  DataReader r = DataReader::ForFile(file);
  std::vector<Locale> locales;
  const bool read = r.ForEachEntry(file, "locales", [&](const Json& entry, const std::string& at) {
    r.CheckKeys(entry, at, {"code", "name"});
    // The reader counts errors over the whole file, so only a rise from here on marks this entry
    // as bad. Anything CheckKeys reported has been counted already and does not drop the entry.
    const int before = r.errors();
    std::string code = r.String(entry, at, "code", true).value_or("");
    std::optional<std::string> name = r.String(entry, at, "name");
    if (r.errors() == before && code.empty())
      r.Error(DataReader::Field(at, "code"), "expected a non-empty text");
    // Only accepted entries are compared, so the first of two equal codes stays: en, de, en gives
    // en, de.
    for (const Locale& other : locales)
      if (!code.empty() && other.code == code)
        r.Error(DataReader::Field(at, "code"), "repeats the code '", code, "'");
    if (r.errors() == before) locales.push_back({code, name.value_or(code)});
  });
  // Added only when nothing else was reported; otherwise the earlier errors already explain the
  // empty list.
  if (read && r.ok() && locales.empty()) r.Error("locales", "lists no locale");
  if (locales.empty()) {
    r.Finish("using the built-in ten languages");
    return BuiltInLocales();
  }
  r.Finish("the locales named are left out");
  return locales;
}

LocalizationSettings::Settings LocalizationSettings::DefaultSettings() {
  std::filesystem::path folder = AssetDirectory::Get() / "strings";
  return {folder, ReadLocales(folder / "locales.json")};
}

LocalizationSettings& LocalizationSettings::Get() {
  return Engine::Get().System<LocalizationSettings>();
}

LocalizationSettings::LocalizationSettings()
    : settings_(DefaultSettings()),
      initialization_(AsyncOperationHandle<std::monostate>::Pending()),
      createdFrame_(Time::frameCount) {
  PickStartupLocale();
}

void LocalizationSettings::Configure(Settings settings) {
  // SelectedLocale() indexes the list without a check, so the list must keep at least one entry.
  HC_CHECK(!settings.locales.empty(), "a configuration without locales was refused; keeping ",
           settings_.locales.size(), " locales");
  settings_ = std::move(settings);
  // The cache key holds the table and locale but not the folder, so old entries would otherwise
  // answer for the new folder. Requests still waiting keep their locale code and load from the new
  // folder.
  loaded_.clear();
  PickStartupLocale();
}

namespace {
// "zh-Hans" gives "zh"; without a dash, find returns npos and the whole code is kept.
std::string_view LanguagePart(std::string_view code) { return code.substr(0, code.find('-')); }
}  // namespace

int LocalizationSettings::LocaleIndexFor(SystemLanguage language) const {
  std::string_view code = DeviceLanguage::Code(language);
  if (code.empty()) return -1;
  const auto& locales = settings_.locales;
  // A full pass for the exact code comes first, so it wins over an earlier entry that shares only
  // the language.
  for (size_t i = 0; i < locales.size(); ++i)
    if (locales[i].code == code) return static_cast<int>(i);
  // Traditional Chinese readers get the simplified texts rather than English.
  for (size_t i = 0; i < locales.size(); ++i)
    if (LanguagePart(locales[i].code) == LanguagePart(code)) return static_cast<int>(i);
  return -1;
}

void LocalizationSettings::PickStartupLocale() {
  int index = LocaleIndexFor(DeviceLanguage::Get());
  if (index < 0) index = LocaleIndexFor(SystemLanguage::English);
  // With neither the device's language nor English in the list, index 0 is used; it exists because
  // the list is not empty.
  selected_ = index < 0 ? 0 : static_cast<size_t>(index);
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
  const auto& locales = settings_.locales;
  const auto found = std::find_if(locales.begin(), locales.end(),
                                  [&](const Locale& l) { return l.code == locale.code; });
  HC_CHECK(found != locales.end(), "locale '", locale.code, "' is not available; keeping '",
           SelectedLocale().code, "'");
  const auto i = static_cast<size_t>(found - locales.begin());
  if (i == selected_) return;
  // Set before the event is raised, so a listener that reads SelectedLocale() sees the new one.
  selected_ = i;
  Locale now = *found;  // a listener may reconfigure the list
  SelectedLocaleChanged.Invoke(now);
}

AsyncOperationHandle<StringTable> LocalizationSettings::GetTableAsync(std::string_view tableName) {
  auto handle = AsyncOperationHandle<StringTable>::Pending();
  requests_.push_back({handle, std::string(tableName), SelectedLocale().code, Time::frameCount});
  return handle;
}

void LocalizationSettings::BeginFrame() {
  if (!initialization_.isDone()) {
    // Created in frame 10, initialisation finishes in frame 11 at the earliest; until then the
    // table requests stay queued.
    if (Time::frameCount <= createdFrame_) return;
    initialization_.Succeed({});
  }
  // Requests made from completion listeners wait for the next frame.
  std::vector<Request> due;
  // The queue is split before any handle completes, because a listener may call GetTableAsync and
  // grow requests_ while the loop runs. A request stamped with the current frame goes to `later`.
  std::vector<Request> later;
  for (Request& r : requests_) (r.frame < Time::frameCount ? due : later).push_back(std::move(r));
  requests_ = std::move(later);
  for (Request& r : due) {
    auto key = std::make_pair(r.table, r.localeCode);
    auto it = loaded_.find(key);
    if (it == loaded_.end()) {
      // The name becomes one step of the file path: a separator or ".." would lead out of the
      // tables folder, and an empty name or "." would drop the table's own folder. Names already
      // in the cache have passed this test.
      if (r.table.empty() || r.table.find_first_of("/\\") != std::string::npos || r.table == "." ||
          r.table == "..") {
        r.handle.Fail("string table '" + r.table + "': a table name is a folder name in '" +
                      settings_.tablesFolder.string() + "', not a path");
        continue;
      }
      std::string error;
      std::filesystem::path file = settings_.tablesFolder / r.table / (r.localeCode + ".json");
      StringTable table = StringTable::Load(file, r.table, r.localeCode, error);
      if (!error.empty()) {
        r.handle.Fail(error);  // not kept: the next request reads the file again
        continue;
      }
      it = loaded_.emplace(std::move(key), std::move(table)).first;
    }
    // Succeed takes its own copy before listeners run, so one that calls Configure and clears the
    // cache does not disturb the result. The next request looks the cache up afresh.
    r.handle.Succeed(it->second);
  }
}

}  // namespace hc
