/*
 * Checks how DeviceLanguage settles on a language by comparing its answers with tables of expected
 * values. Parse turns one piece of text into a language or nothing. Get picks among four
 * environment variables, and an override set through SetOverride goes before them all. The
 * environment and the override both outlive a single call, so the tests pin the variables with
 * scoped objects and take the override back at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

using Env = std::optional<std::string>;

TEST(DeviceLanguage, ReadsLocaleNamesTagsCodesAndNames) {
  struct Case {
    const char* text;
    std::optional<SystemLanguage> expected;
  };
  // An empty optional means the text names no language, which is not the same as
  // SystemLanguage::Unknown. Script or region splits Chinese: zh-Hans and zh_CN give simplified,
  // zh-Hant-HK and zh_TW traditional, and a bare zh stays Chinese.
  const Case cases[] = {
      {"de_DE.UTF-8", SystemLanguage::German},
      {"vi", SystemLanguage::Vietnamese},
      {"pt_BR", SystemLanguage::Portuguese},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"nb_NO", SystemLanguage::Norwegian},
      {"nn", SystemLanguage::Norwegian},
      {"in_ID", SystemLanguage::Indonesian},  // the old code for Indonesian
      {"sr@latin", SystemLanguage::SerboCroatian},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"German", SystemLanguage::German},
      {"chinesetraditional", SystemLanguage::ChineseTraditional},
      {"C", std::nullopt},
      {"POSIX", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"xx_YY", std::nullopt},
      {"_US", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DeviceLanguage::Parse(c.text), c.expected);
  }
}

TEST(DeviceLanguage, TheEnvironmentIsReadInGettextOrder) {
  struct Case {
    const char* name;
    Env language, lcAll, lcMessages, lang;
    SystemLanguage expected;
  };
  // An unlisted language is treated differently by variable: in LANGUAGE "eo:ko" skips eo and
  // takes ko, but eo in LC_ALL ends the search with Unknown although LANG holds ja_JP. An empty
  // LANGUAGE counts as unset, and C.UTF-8 lets the search go on to LANG.
  const Case cases[] = {
      {"LANGUAGE first", "vi:en", "de_DE.UTF-8", "fr_FR", "ru_RU", SystemLanguage::Vietnamese},
      {"LANGUAGE's first entry we can name", "eo:ko", std::nullopt, std::nullopt, "ru_RU",
       SystemLanguage::Korean},
      {"then LC_ALL", std::nullopt, "de_DE.UTF-8", "fr_FR", "ru_RU", SystemLanguage::German},
      {"then LC_MESSAGES", "", std::nullopt, "fr_FR", "ru_RU", SystemLanguage::French},
      {"then LANG", std::nullopt, std::nullopt, std::nullopt, "ru_RU.UTF-8",
       SystemLanguage::Russian},
      {"the C locale names nothing", std::nullopt, "C.UTF-8", std::nullopt, "ja_JP",
       SystemLanguage::Japanese},
      {"a language we do not list", std::nullopt, "eo", std::nullopt, "ja_JP",
       SystemLanguage::Unknown},
      {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four are pinned in each round, also those without a value, or the locale of the machine
    // running the test could decide the result.
    test::ScopedEnv language("LANGUAGE", c.language);
    test::ScopedEnv lcAll("LC_ALL", c.lcAll);
    test::ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
    test::ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(DeviceLanguage::Get(), c.expected);
  }
}

TEST(DeviceLanguage, TheFlagOverridesTheEnvironmentAndABadValueChangesNothing) {
  // LANGUAGE goes before LC_ALL, so a value left in it could hide the Korean expected at the end.
  test::ScopedEnv language("LANGUAGE", std::nullopt);
  test::ScopedEnv lcAll("LC_ALL", "ko_KR.UTF-8");
  LogCapture log;
  EXPECT_TRUE(DeviceLanguage::SetOverride("zh-Hant"));
  EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::ChineseTraditional);
  EXPECT_FALSE(DeviceLanguage::SetOverride("klingon"));
  // Korean here would mean that the rejected value had dropped the earlier override.
  EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::ChineseTraditional);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'klingon'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "keeping ChineseTraditional"));
  // The override stays until it is cleared, so this both uncovers LC_ALL again and keeps it out of
  // later tests.
  DeviceLanguage::SetOverride(std::nullopt);
  EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::Korean);
}

}  // namespace
}  // namespace hc
