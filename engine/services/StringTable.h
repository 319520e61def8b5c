#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace hc {

// One text of a string table. An entry the table lacks carries a placeholder the player can see
// is missing, "[[key]]".
class StringTableEntry {
 public:
  StringTableEntry(std::string key, std::string text, bool missing)
      : key_(std::move(key)), text_(std::move(text)), missing_(missing) {}

  const std::string& key() const { return key_; }
  const std::string& GetLocalizedString() const { return text_; }
  bool isMissing() const { return missing_; }

 private:
  std::string key_;
  std::string text_;
  bool missing_;
};

// A string table in one locale: the texts of "assets/strings/<table>/<locale code>.json", which
// reads {"entries": {"key": "text", ...}} in UTF-8. Copies share the texts.
class StringTable {
 public:
  // The empty table a failed request leaves: every key is missing.
  StringTable() = default;

  // Reads one table file. When the file cannot be used the table is empty and `error` is the
  // first problem's line ("assets/strings/Game/en.json: entries: missing"); an entry that is not
  // a text is logged and left out of a table that still loads.
  static StringTable Load(const std::filesystem::path& file, std::string tableName,
                          std::string localeCode, std::string& error);

  const std::string& tableName() const;
  const std::string& localeCode() const;
  size_t size() const;

  // The entry for `key`; a key the table lacks gives the placeholder and a warning (once per key).
  StringTableEntry GetEntry(std::string_view key) const;
  static std::string MissingText(std::string_view key);

 private:
  struct Data {
    std::string tableName;
    std::string localeCode;
    std::map<std::string, std::string, std::less<>> entries;
    mutable std::set<std::string, std::less<>> warned;  // keys already reported missing
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace hc
