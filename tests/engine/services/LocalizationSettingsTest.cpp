/*
 * Checks how the localisation service chooses a locale, loads string tables and reports files it
 * cannot use. The fixture points the shared service at the test tables and selects English; its
 * tests then ask for tables, which are ready one Step later, and look at the handle, the entries
 * and the log. The last two tests do without the fixture: one passes locale files from temporary
 * folders to ReadLocales, the other builds a new service for each device language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllowedDataFolder.h"
#include "EngineFixture.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/LocalizationSettings.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

// Keeps the order of the list, so comparing codes checks the order of the locales as well.
std::vector<std::string> Codes(const std::vector<Locale>& locales) {
  std::vector<std::string> codes;
  for (const Locale& l : locales) codes.push_back(l.code);
  return codes;
}

class LocalizationTest : public test::EngineTest {
 protected:
  LocalizationTest() {
    // The tables under test; the game's own live in assets/strings.
    auto settings = LocalizationSettings::DefaultSettings();
    // Only the tables folder is replaced. The locale list keeps its default source, which is why
    // the first test can expect the game's own locales.
    settings.tablesFolder = HOUSECAT_TEST_STRINGS_DIR;
    localization.Configure(settings);
    // Find searches the list of the configured service, so this has to follow Configure. It gives
    // each test the same starting locale, whatever an earlier one selected on the shared instance.
    localization.SetSelectedLocale(Find("en"));
  }

  // An unknown code fails the test but still returns the first locale, so the caller goes on with
  // a valid reference. This relies on the list not being empty.
  const Locale& Find(const std::string& code) {
    for (const Locale& l : localization.AvailableLocales())
      if (l.code == code) return l;
    ADD_FAILURE() << "no locale " << code;
    return localization.AvailableLocales().front();
  }

  // As a member it is built before the constructor body runs, so the folder is already allowed
  // when Configure is called.
  test::AllowedDataFolder fixtures{HOUSECAT_TEST_STRINGS_DIR};
  LocalizationSettings& localization = LocalizationSettings::Get();
};

TEST_F(LocalizationTest, InitialisationFinishesOnALaterFrameWithTheTenLocalesInOrder) {
  auto init = localization.InitializationOperation();
  EXPECT_FALSE(init.isDone());
  Step();
  EXPECT_TRUE(init.isDone());
  EXPECT_EQ(init.status(), AsyncOperationStatus::Succeeded);

  // From assets/strings/locales.json: the order is the language index the game saves.
  EXPECT_EQ(
      Codes(localization.AvailableLocales()),
      (std::vector<std::string>{"zh-Hans", "en", "de", "id", "ja", "ko", "pt", "ru", "es", "vi"}));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(LocalizationTest, ATableRequestSucceedsOnALaterFrameInTheLocaleSelectedWhenAsked) {
  localization.SetSelectedLocale(Find("vi"));
  auto request = localization.GetTableAsync("Fixture");
  // Counting the calls, and not just noting that one came, also catches a completion raised twice.
  int completions = 0;
  request.completed().Add([&](const AsyncOperationHandle<StringTable>& done) {
    ++completions;
    EXPECT_EQ(done.status(), AsyncOperationStatus::Succeeded);
  });
  localization.SetSelectedLocale(Find("en"));  // too late for the request already made

  EXPECT_FALSE(request.isDone());
  EXPECT_EQ(request.status(), AsyncOperationStatus::None);
  Step();
  ASSERT_EQ(request.status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(request.result().localeCode(), "vi");
  EXPECT_EQ(request.result().GetEntry("Got it").GetLocalizedString(), "Đã hiểu");
  EXPECT_EQ(request.result().GetEntry("Quest_Content_1").GetLocalizedString(), "Ném 3 đồ vật");

  auto english = localization.GetTableAsync("Fixture");
  Step();
  ASSERT_EQ(english.status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(english.result().GetEntry("Reward").GetLocalizedString(), "Reward");
  // The second request has a handle of its own, so finishing it must not raise the completion of
  // the first again.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(LocalizationTest, AMissingOrMalformedTableFailsTheRequestNamingTheFile) {
  struct Case {
    const char* table;
    const char* locale;
    std::vector<std::string> fragments;
  };
  // The first two cases differ in what is absent: the whole table, or one locale of a table that
  // exists. "../Fixture" would lead out of the tables folder and is refused as a name, hence "not
  // a path" and not "no such file".
  const Case cases[] = {
      {"NoSuchTable", "en", {"NoSuchTable/en.json", "no such file"}},
      {"Fixture", "de", {"Fixture/de.json", "no such file"}},
      {"Broken", "en", {"Broken/en.json", "not valid JSON"}},
      {"NoEntries", "en", {"NoEntries/en.json: entries: missing"}},
      {"../Fixture", "en", {"../Fixture", "not a path"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    localization.SetSelectedLocale(Find(c.locale));
    auto request = localization.GetTableAsync(c.table);
    Step();
    ASSERT_EQ(request.status(), AsyncOperationStatus::Failed);
    // Only parts of the message are compared, so the test does not depend on the folder it runs
    // from.
    for (const std::string& f : c.fragments)
      EXPECT_NE(request.operationException().find(f), std::string::npos)
          << request.operationException();
    // A failed request can still be asked for its result and gives an empty table, not entries
    // from an earlier request.
    EXPECT_EQ(request.result().size(), 0u);
  }
}

TEST_F(LocalizationTest, EntriesThatAreNotTextsAreLeftOutWithAnError) {
  auto request = localization.GetTableAsync("Mixed");
  Step();
  ASSERT_EQ(request.status(), AsyncOperationStatus::Succeeded);
  // One bad entry does not fail the table: the request succeeds and the remaining text is kept.
  EXPECT_EQ(request.result().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Mixed/en.json: entries.Count: expected a text"));
}

TEST_F(LocalizationTest, AKeyTheTableLacksShowsAPlaceholderAndWarnsOnce) {
  auto request = localization.GetTableAsync("Fixture");
  Step();
  const StringTable& table = request.result();
  StringTableEntry entry = table.GetEntry("Sleep");
  EXPECT_TRUE(entry.isMissing());
  EXPECT_EQ(entry.GetLocalizedString(), "[[Sleep]]");
  // Asks for the same key again; the count below must stay at 1, so a text looked up repeatedly
  // does not flood the log.
  table.GetEntry("Sleep");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Fixture'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Sleep'"));
}

TEST_F(LocalizationTest, ChangingTheSelectedLocaleRaisesTheEventOncePerRealChange) {
  std::vector<std::string> seen;
  localization.SelectedLocaleChanged.Add([&](const Locale& l) { seen.push_back(l.code); });

  localization.SetSelectedLocale(Find("vi"));
  // Selects the locale that is already selected, which must not raise the event a second time.
  localization.SetSelectedLocale(Find("vi"));
  EXPECT_EQ(seen, (std::vector<std::string>{"vi"}));
  EXPECT_EQ(localization.SelectedLocale().code, "vi");

  // A locale made by hand is checked against the available ones. "fr" is not among them, so the
  // selection stays at "vi" and no event is raised.
  localization.SetSelectedLocale(Locale{"fr", "French"});
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(localization.SelectedLocale().code, "vi");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'fr' is not available"));

  localization.SetSelectedLocale(Find("en"));
  EXPECT_EQ(seen, (std::vector<std::string>{"vi", "en"}));
}

TEST(LocalizationLocales, AnUnusableLocaleListIsReportedAndFallsBackOrLosesOnlyItsBadEntries) {
  const auto builtIn = Codes(LocalizationSettings::BuiltInLocales());
  struct Case {
    const char* name;
    const char* text;  // null: no file
    std::vector<std::string> expected;
    std::vector<std::string> errors;
  };
  // A list that is unusable as a whole gives way to the built-in locales, while one with some good
  // entries keeps just those. In the last case entry 0 gives "vi", 1 has no code, 2 has an empty
  // one, 3 repeats "vi" and 4 gives "en". Dropped entries still count in the reported index, and a
  // missing name, as on "en", is no error.
  const Case cases[] = {
      {"no file", nullptr, builtIn, {"no such file"}},
      {"not JSON", "{\"locales\": [", builtIn, {"not valid JSON"}},
      {"no list", "{\"languages\": []}", builtIn, {"locales.json: locales: missing"}},
      {"an empty list", "{\"locales\": []}", builtIn, {"locales.json: locales: lists no locale"}},
      {"bad entries left out",
       R"({"locales": [{"code": "vi", "name": "Tiếng Việt"}, {"name": "x"}, {"code": ""},
                       {"code": "vi"}, {"code": "en"}]})",
       {"vi", "en"},
       {"locales[1].code: missing", "locales[2].code: expected a non-empty text",
        "locales[3].code: repeats the code 'vi'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that no case reads the file of another.
    test::TempDir dir;
    test::AllowedDataFolder allowed(dir.path());
    if (c.text) test::WriteFile(dir / "locales.json", c.text);
    // Captures the log of this pass alone; an error from an earlier case cannot satisfy the checks
    // below.
    LogCapture log;
    EXPECT_EQ(Codes(LocalizationSettings::ReadLocales(dir / "locales.json")), c.expected);
    for (const std::string& e : c.errors) EXPECT_TRUE(log.Contains(LogLevel::Error, e)) << e;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "locales.json"));
  }
}

TEST(LocalizationStartup, FollowsTheDeviceLanguageWhenALocaleSpeaksItElseEnglish) {
  struct Case {
    SystemLanguage device;
    const char* expected;
  };
  // All three Chinese settings lead to "zh-Hans", the only Chinese locale on the list, even the
  // traditional one. French has no locale and Unknown names no language, so both end at English.
  const Case cases[] = {
      {SystemLanguage::Vietnamese, "vi"},
      {SystemLanguage::German, "de"},
      {SystemLanguage::Portuguese, "pt"},
      {SystemLanguage::ChineseSimplified, "zh-Hans"},
      {SystemLanguage::ChineseTraditional, "zh-Hans"},
      {SystemLanguage::Chinese, "zh-Hans"},
      {SystemLanguage::French, "en"},
      {SystemLanguage::Unknown, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DeviceLanguage::Name(c.device));
    DeviceLanguage::SetOverride(c.device);
    // Built after the override is set, because the shared instance may have settled on its locale
    // long before.
    LocalizationSettings fresh;
    EXPECT_EQ(fresh.SelectedLocale().code, c.expected);
  }
  // The override holds for the whole process and would otherwise decide the language of later
  // tests.
  DeviceLanguage::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace hc
