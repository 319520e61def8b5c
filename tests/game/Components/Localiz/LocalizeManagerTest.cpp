/*
 * Checks how a language choice travels from the device, or from a call on the manager, into the
 * settings, the saved prefs and the texts of listening components. The tests work on shared state:
 * the device language override, the localization settings and the prefs. A change needs several
 * frames to finish, so the tests run Step(3) before they read its result. Label is a small
 * component that goes through the whole loading pattern, from enabling to reloading.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/services/LocalizationSettings.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/Localiz/LocalizedStrings.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class LocalizeManagerTest : public EngineTest {
 protected:
  // The override is set through a static call and outlives the fixture; the empty optional removes
  // it, so the next test does not inherit this one's language.
  void TearDown() override { DeviceLanguage::SetOverride(std::optional<SystemLanguage>{}); }
};

TEST_F(LocalizeManagerTest, FirstRunAdoptsThePackagesChoiceAndStoresItsIndex) {
  DeviceLanguage::SetOverride(SystemLanguage::Vietnamese);
  LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
  LocalizeManager* lm = LocalizeManager::Instance();
  Step();  // Start
  // One frame only starts the change; the flag drops within the three frames that follow.
  EXPECT_TRUE(lm->IsChanging);
  Step(3);
  EXPECT_FALSE(lm->IsChanging);
  EXPECT_EQ(Prefs::SAVE_LANGUAGE(), 9);
  EXPECT_EQ(LocalizationSettings::Get().SelectedLocale().code, "vi");
  EXPECT_EQ(Prefs::SAVE_PLAYER_COUNTRY_STRING(), "VN");
}

TEST_F(LocalizeManagerTest, ASecondChangeWhileTheFirstWaitsIsDropped) {
  LocalizeManager* lm = LocalizeManager::Instance();
  int changes = 0;
  LocalizationSettings::Get().SelectedLocaleChanged.Add([&](const Locale&) { ++changes; });
  lm->ChangeLocale(4);
  // Index 4 is still pending here, so 2 is dropped rather than queued: the code ends as "ja" and
  // the listener counts one change, not two.
  lm->ChangeLocale(2);
  Step(3);
  EXPECT_EQ(LocalizationSettings::Get().SelectedLocale().code, "ja");
  EXPECT_EQ(changes, 1);
  lm->ChangeLocale(42);  // no such language: logged, nothing changes
  Step(3);
  EXPECT_EQ(LocalizationSettings::Get().SelectedLocale().code, "ja");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "language 42 is not one of the"));
}

TEST_F(LocalizeManagerTest, CountryCodesAreWrittenOnceAndNeverOverwritten) {
  struct Case {
    SystemLanguage language;
    const char* code;
  };
  for (Case c :
       {Case{SystemLanguage::German, "UN"}, Case{SystemLanguage::Norwegian, "BV"},
        Case{SystemLanguage::ChineseTraditional, "CN"}, Case{SystemLanguage::English, "GB"},
        Case{SystemLanguage::Unknown, "UN"}, Case{SystemLanguage::Vietnamese, "VN"}}) {
    EXPECT_STREQ(LocalizeManager::CountryCode(c.language), c.code);
  }
  Prefs::SAVE_PLAYER_COUNTRY_STRING("JP");
  // A German device alone would give "UN", so a surviving "JP" shows that the stored code wins
  // over the device.
  DeviceLanguage::SetOverride(SystemLanguage::German);
  LocalizeManager::Instance()->ChangePlayerCountry();
  EXPECT_EQ(Prefs::SAVE_PLAYER_COUNTRY_STRING(), "JP");
}

// A component using the loading pattern: one key, reloaded on language changes while enabled.
class Label : public MonoBehaviour {
 public:
  std::string text;
  int loads = 0;
  void OnEnable() override {
    // Enable takes a function that makes the routine, because a coroutine runs through once and
    // each reload needs a fresh one.
    strings.Enable(this, [this] { return LoadStrings(); });
  }
  void OnDisable() override { strings.Disable(); }
  Routine LoadStrings() {
    co_await LocalizedStrings::LoadTable([this](const StringTable& t) {
      text = LocalizedStrings::GetLocalizedString(t, "Got it");
      ++loads;
    });
  }
  LocalizedStrings strings;
};

TEST_F(LocalizeManagerTest, ComponentsReloadOnLanguageChangesAndCatchUpWhenEnabled) {
  auto& settings = LocalizationSettings::Get();
  settings.SetSelectedLocale(settings.AvailableLocales()[1]);  // English
  Label* label = GameObject::Create("label")->AddComponent<Label>();
  Step(3);
  EXPECT_EQ(label->text, "Got it");
  settings.SetSelectedLocale(settings.AvailableLocales()[9]);
  Step(3);
  EXPECT_NE(label->text, "Got it");
  std::string vietnamese = label->text;
  // One load came from enabling in English, the second from the switch to index 9.
  EXPECT_EQ(label->loads, 2);

  label->SetEnabled(false);
  settings.SetSelectedLocale(settings.AvailableLocales()[1]);
  Step(3);
  EXPECT_EQ(label->text, vietnamese);  // not told while disabled
  label->SetEnabled(true);
  Step(3);
  EXPECT_EQ(label->text, "Got it");
}

TEST_F(LocalizeManagerTest, AFailedTableLoadIsLogged) {
  auto settings = LocalizationSettings::DefaultSettings();
  settings.tablesFolder = "/nonexistent/strings";
  LocalizationSettings::Get().Configure(settings);
  Label* label = GameObject::Create("label")->AddComponent<Label>();
  Step(3);
  EXPECT_TRUE(label->text.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not load String Table\n"));
}

}  // namespace
}  // namespace hc::test
