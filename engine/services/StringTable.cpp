#include "engine/services/StringTable.h"

#include "engine/core/Log.h"
#include "engine/services/JsonFile.h"

namespace hc {

namespace {
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}
}  // namespace

StringTable StringTable::Load(const std::filesystem::path& file, std::string tableName,
                              std::string localeCode, std::string& error) {
  const std::string where =
      "string table '" + tableName + "' for locale '" + localeCode + "' (" + file.string() + ")";
  nlohmann::json root = ReadJsonFile(file, error);
  if (!error.empty()) {
    error = where + ": " + error;
    return {};
  }
  auto entries = root.is_object() ? root.find("entries") : root.end();
  if (!root.is_object() || entries == root.end() || !entries->is_object()) {
    error = where + ": needs an object \"entries\" of key-to-text pairs";
    return {};
  }
  auto data = std::make_shared<Data>();
  data->tableName = std::move(tableName);
  data->localeCode = std::move(localeCode);
  for (const auto& [key, value] : entries->items()) {
    if (!value.is_string()) {
      Log::Warning(where, ": entry '", key, "' is not a text; it is left out");
      continue;
    }
    data->entries.emplace(key, value.get<std::string>());
  }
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
    if (data_->warned.emplace(key).second)
      Log::Warning("string table '", data_->tableName, "' (", data_->localeCode, ") has no entry '",
                   key, "'; showing ", MissingText(key));
  } else {
    Log::Warning("no string table loaded for entry '", key, "'; showing ", MissingText(key));
  }
  return {std::string(key), MissingText(key), true};
}

}  // namespace hc
