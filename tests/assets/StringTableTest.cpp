// Checks the string table "Game" as shipped: one file per locale under assets/strings/Game, all
// carrying exactly the English file's keys in the same order, with non-empty texts whose {...}
// placeholders match the English ones, and assets/strings/locales.json naming the same locales.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;  // keeps the files' key order, which is part of the format

const fs::path kStrings = fs::path(HOUSECAT_ASSETS_DIR) / "strings";
const fs::path kGameTable = kStrings / "Game";

// An empty optional means the file could not be opened, which differs from an empty file. Binary
// mode keeps line endings as they are, so the exact text comparison further down sees them.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct LoadedFile {
  std::string text;
  Json json;  // discarded when the file is missing or not valid JSON / UTF-8
};

// Reports failure through the value, not by throwing: a missing file and invalid JSON both give a
// discarded `json`, so callers need one is_discarded() check. For invalid JSON the raw text is
// still kept.
LoadedFile Load(const fs::path& path) {
  LoadedFile file;
  if (auto text = ReadFile(path)) {
    file.text = std::move(*text);
    file.json = Json::parse(file.text, nullptr, /*allow_exceptions=*/false);
  } else {
    file.json = Json::value_t::discarded;
  }
  return file;
}

// The {...} placeholders of a text, sorted so that their order may differ between languages.
// Empty optional when a brace is left unmatched ("{0" or "0}"), which no formatter would fill.
std::optional<std::vector<std::string>> Placeholders(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    // Matched pairs are skipped as a whole below, so a closing brace met here has no opening one.
    if (text[i] == '}') return std::nullopt;
    if (text[i] != '{') continue;
    // Searching for either brace catches nesting: in "{a{b}" the next brace after index 0 is
    // another "{" at index 2, so the text is rejected.
    const size_t close = text.find_first_of("{}", i + 1);
    if (close == std::string::npos || text[close] != '}') return std::nullopt;
    found.push_back(text.substr(i, close - i + 1));
    // Continues after the closing brace, which the check at the top of the loop would otherwise
    // reject. In "{1} of {0}" the first pass stores "{1}" from indices 0 to 2 and resumes at 3.
    i = close;
  }
  // Duplicates are kept, so a placeholder that English uses twice must also appear twice in a
  // translation.
  std::sort(found.begin(), found.end());
  return found;
}

// Returns the codes in list order. Malformed entries are skipped and an unreadable list gives an
// empty result, so the strict checks on the list's shape are left to the LocaleList test.
std::vector<std::string> LocaleCodes() {
  std::vector<std::string> codes;
  const Json list = Load(kStrings / "locales.json").json;
  // The tests run left to right and each guards the next: indexing a const JSON object with an
  // absent key is undefined behaviour in nlohmann::json.
  if (list.is_object() && list.contains("locales") && list["locales"].is_array()) {
    for (const Json& locale : list["locales"]) {
      if (locale.is_object() && locale.contains("code") && locale["code"].is_string())
        codes.push_back(locale["code"].get<std::string>());
    }
  }
  return codes;
}

// The order is whatever the directory iterator yields, so callers must sort before comparing.
std::vector<std::string> TableFileCodes() {
  std::vector<std::string> codes;
  std::error_code error;
  // With the error_code overload a missing folder gives an empty range instead of an exception,
  // and the comparison with the listed locales then reports it.
  for (const auto& entry : fs::directory_iterator(kGameTable, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      codes.push_back(entry.path().stem().string());
  }
  return codes;
}

TEST(LocaleList, NamesEveryTableFileOnceInLanguageIndexOrder) {
  const LoadedFile file = Load(kStrings / "locales.json");
  ASSERT_FALSE(file.json.is_discarded()) << "locales.json is missing or not valid JSON";
  ASSERT_TRUE(file.json.is_object() && file.json.contains("locales") &&
              file.json["locales"].is_array());
  // Laid out as every data file is (its entries are short, so each is one line).
  const fs::path formatter = fs::path(HOUSECAT_ASSETS_DIR).parent_path() / "scripts/format-json.py";
  // Any non-zero status fails, including when python3 or the script cannot be run. The single
  // quotes keep paths with spaces in one piece; only standard output is discarded, so error
  // messages still show.
  EXPECT_EQ(std::system(("python3 '" + formatter.string() + "' --check '" +
                         (kStrings / "locales.json").string() + "' >/dev/null")
                            .c_str()),
            0)
      << "locales.json is not laid out as scripts/format-json.py lays it out";

  // Checks each entry here because LocaleCodes below would silently leave out a malformed one.
  for (const Json& locale : file.json["locales"]) {
    SCOPED_TRACE(locale.dump());
    ASSERT_TRUE(locale.is_object());
    ASSERT_TRUE(locale.contains("code") && locale["code"].is_string());
    ASSERT_TRUE(locale.contains("name") && locale["name"].is_string());
    EXPECT_FALSE(locale["code"].get<std::string>().empty());
    EXPECT_FALSE(locale["name"].get<std::string>().empty());
  }

  // The saved "Save.Language" is a position in this list, and the fonts are chosen by it
  // (0 Chinese, 4 Japanese, 5 Korean): reordering it would switch players' languages.
  const std::vector<std::string> expected = {"zh-Hans", "en", "de", "id", "ja",
                                             "ko",      "pt", "ru", "es", "vi"};
  const std::vector<std::string> listed = LocaleCodes();
  // Compares whole vectors, so a swapped, repeated or additional code fails as well as a missing
  // one.
  EXPECT_EQ(listed, expected);

  std::vector<std::string> files = TableFileCodes();
  // Sorts a copy, since order has no meaning for files on disk; the list's own order was checked
  // just above.
  std::vector<std::string> sortedListed = listed;
  std::sort(files.begin(), files.end());
  std::sort(sortedListed.begin(), sortedListed.end());
  EXPECT_EQ(sortedListed, files) << "locales.json and the files in strings/Game disagree";
}

TEST(GameStringTable, EveryLocaleMatchesEnglishKeysOrderAndPlaceholders) {
  const LoadedFile english = Load(kGameTable / "en.json");
  ASSERT_FALSE(english.json.is_discarded()) << "en.json is missing or not valid JSON";
  ASSERT_TRUE(english.json.is_object() && english.json.contains("entries") &&
              english.json["entries"].is_object());
  const Json& reference = english.json["entries"];
  // An empty reference would let equally empty translations pass.
  ASSERT_FALSE(reference.empty());

  const std::vector<std::string> codes = LocaleCodes();
  ASSERT_FALSE(codes.empty());
  // The list is expected to include "en", so the English file goes through the same layout, text
  // and brace checks as its translations.
  for (const std::string& code : codes) {
    SCOPED_TRACE("locale " + code);
    const LoadedFile file = Load(kGameTable / (code + ".json"));
    ASSERT_FALSE(file.json.is_discarded()) << code << ".json is missing or not valid JSON / UTF-8";
    EXPECT_EQ(file.text, file.json.dump(2) + "\n") << "not pretty-printed with 2 spaces";
    ASSERT_TRUE(file.json.is_object());
    ASSERT_EQ(file.json.size(), 1u) << "only \"entries\" belongs at the top level";
    ASSERT_TRUE(file.json.contains("entries") && file.json["entries"].is_object());
    const Json& entries = file.json["entries"];

    // Vectors rather than sets, so that a difference in order fails too; ordered_json iterates in
    // file order.
    std::vector<std::string> keys, referenceKeys;
    for (const auto& item : entries.items()) keys.push_back(item.key());
    for (const auto& item : reference.items()) referenceKeys.push_back(item.key());
    EXPECT_EQ(keys, referenceKeys) << "keys differ from en.json in set or order";

    for (const auto& item : entries.items()) {
      SCOPED_TRACE("key \"" + item.key() + "\"");
      ASSERT_TRUE(item.value().is_string());
      const std::string text = item.value().get<std::string>();
      EXPECT_FALSE(text.empty());
      const auto placeholders = Placeholders(text);
      EXPECT_TRUE(placeholders.has_value()) << "unmatched brace in \"" << text << "\"";
      // A key that English lacks has already failed the key comparison, and looking it up in the
      // const reference would be invalid.
      if (!reference.contains(item.key()) || !reference[item.key()].is_string()) continue;
      const auto expected = Placeholders(reference[item.key()].get<std::string>());
      // An unmatched brace leaves nothing to compare. In this text it was reported just above; in
      // the English text it is reported on the pass for "en".
      if (placeholders && expected) {
        EXPECT_EQ(*placeholders, *expected) << "in \"" << text << "\"";
      }
    }
  }
}

TEST(GameStringTable, EnglishHoldsEveryKeyTheGameLooksUp) {
  const Json table = Load(kGameTable / "en.json").json;
  ASSERT_FALSE(table.is_discarded());
  ASSERT_TRUE(table.contains("entries") && table["entries"].is_object());
  const Json& entries = table["entries"];

  // Keys that are the English text itself: the English entry must read exactly as its key.
  const std::vector<std::string> englishKeys = {"Dizu diz uradi",
                                                "Zude Ruzev",
                                                "Lock Up",
                                                "Read Letter",
                                                "Sleep",
                                                "Use Water",
                                                "Open",
                                                "Grab",
                                                "Play",
                                                "Grab Trap",
                                                "Place Here",
                                                "Got it",
                                                "Reward",
                                                "LEVEL UP!",
                                                "Super Hot Sauce",
                                                "No one can stand this ultra hot Pepper Sause!",
                                                "Bee Hive",
                                                "Release angry toxic bees!",
                                                "Electric Taser",
                                                "Stun Doduze with just a touch!",
                                                "Throw things at thieves to stop them!"};
  for (const std::string& key : englishKeys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(entries.contains(key));
    // Compares a JSON value with a string, so an entry of another type fails here too.
    EXPECT_EQ(entries[key], key);
  }

  // Quest texts, looked up by prefix and position. The main-quest card shows its text as it
  // stands, while a side-quest line replaces "{target}" with the quest's target count.
  std::vector<std::string> mainQuests = {"Quest_Content_Sleep"};
  // Positions 0 to 24 cover the 25 main quests that QuestChainTest expects; with the sleep text
  // that makes 26 keys.
  for (int n = 0; n <= 24; ++n) mainQuests.push_back("Quest_Content_" + std::to_string(n));
  for (const std::string& key : mainQuests) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(entries.contains(key) && entries[key].is_string());
    // Looks for any brace at all, because the card does no substitution and a placeholder would be
    // shown to the player literally.
    EXPECT_EQ(entries[key].get<std::string>().find_first_of("{}"), std::string::npos);
  }
  // Positions 0 to 11 match the 12 side quests that QuestChainTest expects.
  for (int n = 0; n <= 11; ++n) {
    const std::string key = "SideQuest_Content_" + std::to_string(n);
    SCOPED_TRACE(key);
    ASSERT_TRUE(entries.contains(key) && entries[key].is_string());
    const auto placeholders = Placeholders(entries[key].get<std::string>());
    // Fatal, because the loop below dereferences the optional.
    ASSERT_TRUE(placeholders.has_value());
    // A text without placeholders passes, which suits a quest that has no count to show; any name
    // other than "{target}" fails.
    for (const std::string& p : *placeholders) EXPECT_EQ(p, "{target}");
  }
}

TEST(Placeholders, FindsBracedNamesAndRejectsUnmatchedBraces) {
  struct Case {
    std::string text;
    std::optional<std::vector<std::string>> expected;
  };
  // The cases separate an empty list, for text without braces, from an empty optional, for broken
  // text. "{1} of {0}" also pins down the sorted order of the result.
  const std::vector<Case> cases = {
      {"plain", std::vector<std::string>{}},
      {"Break {target} plates", std::vector<std::string>{"{target}"}},
      {"{1} of {0}", std::vector<std::string>{"{0}", "{1}"}},
      {"{0", std::nullopt},
      {"0}", std::nullopt},
      {"{a{b}", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Placeholders(c.text), c.expected) << c.text;
}

}  // namespace
