/*
 * Turns a JSON file of texts into a shared block of entries and answers key lookups from it. Load
 * checks the document, fills the block and only then hands it to the table, so a table holds
 * either a finished block or null. Lookups accept both states: without a block the names are
 * empty, the size is 0 and every key comes back as its placeholder.
 */
#include "engine/services/StringTable.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

namespace hc {

namespace {
// The name getters return references, so a table without data needs a string that outlives the
// call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}
}  // namespace

StringTable StringTable::Load(const std::filesystem::path& file, std::string tableName,
                              std::string localeCode, std::string& error) {
  DataReader r = DataReader::ForFile(file);
  const std::optional<Json> root = r.ReadDocument(file);
  const Json* entries = root ? r.Object(*root, "", "entries", true) : nullptr;
  if (!entries) {
    // A failed read need not have recorded a problem, so the source name stands in and the caller
    // never gets an empty error.
    error = r.problems().empty() ? r.source() + ": unreadable" : r.problems().front();
    r.Finish("the table is not loaded");
    return {};
  }
  r.CheckKeys(*root, "", {"entries"});
  auto data = std::make_shared<Data>();
  data->tableName = std::move(tableName);
  data->localeCode = std::move(localeCode);
  for (const auto& [key, value] : entries->items()) {
    if (value.is_string())
      data->entries.emplace(key, value.get<std::string>());
    else
      r.Error(DataReader::Field("entries", key), "expected a text; the entry is left out");
  }
  r.Finish("the entries named show as missing");
  StringTable table;
  table.data_ = std::move(data);
  return table;
}

const std::string& StringTable::tableName() const { return data_ ? data_->tableName : EmptyText(); }
const std::string& StringTable::localeCode() const {
  return data_ ? data_->localeCode : EmptyText();
}
size_t StringTable::size() const { return data_ ? data_->entries.size() : 0; }

std::string StringTable::MissingText(std::string_view key) {
  return "[[" + std::string(key) + "]]";
}

StringTableEntry StringTable::GetEntry(std::string_view key) const {
  if (data_) {
    if (auto it = data_->entries.find(key); it != data_->entries.end())
      return {it->first, it->second, false};
    // emplace reports true only for a key not yet in the set. The set lives in the shared block,
    // so copies of a table warn once between them.
    if (data_->warned.emplace(key).second)
      Log::Warning("string table '", data_->tableName, "' (", data_->localeCode, ") has no entry '",
                   key, "'; showing ", MissingText(key));
  } else {
    Log::Warning("no string table loaded for entry '", key, "'; showing ", MissingText(key));
  }
  return {std::string(key), MissingText(key), true};
}

}  // namespace hc
