/*
 * Follows a label from its key to the text on screen, through language changes, hiding and
 * showing, and a missing Text or key. Expected strings are read straight from the table files, so
 * the label is compared with the data and not with itself. The tests change the selected locale,
 * then step three frames before reading the text.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/services/StringTable.h"
#include "engine/ui/Ui.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/Localiz/LocalizedLabel.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class LocalizedLabelTest : public EngineTest {
 protected:
  LocalizedLabelTest() {
    LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
  }
  static std::string Entry(const std::string& code, const std::string& key) {
    const auto settings = LocalizationSettings::DefaultSettings();
    std::string error;
    StringTable t =
        StringTable::Load(settings.tablesFolder / "Game" / (code + ".json"), "Game", code, error);
    return t.GetEntry(key).GetLocalizedString();
  }
  // Selects by code instead of index; a code that is not in the list leaves the selection as it
  // was.
  void Select(const std::string& code) {
    for (const Locale& l : LocalizationSettings::Get().AvailableLocales())
      if (l.code == code) LocalizationSettings::Get().SetSelectedLocale(l);
  }
};

TEST_F(LocalizedLabelTest, TheLabelShowsItsEntryAndFollowsEachLanguageChange) {
  Select("ru");
  RectTransform* rt = RectTransform::Create("Label");
  auto* text = rt->gameObject()->AddComponent<Text>();
  rt->gameObject()->AddComponent<UpdateLocalize>();
  auto* label = rt->gameObject()->AddComponent<LocalizedLabel>();
  label->key = "Tap anywhere to throw";
  rt->gameObject()->SetActive(false);  // the key is set before it goes live, as a scene does
  rt->gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(text->text(), Entry("ru", "Tap anywhere to throw"));

  // Select touches only the settings, so the saved index is set by hand to the same language: 4
  // goes with "ja".
  Prefs::SAVE_LANGUAGE(4);
  Select("ja");
  Step(3);
  EXPECT_EQ(text->text(), Entry("ja", "Tap anywhere to throw"));
  EXPECT_EQ(text->fontFamily(), LocalizeManager::Instance()->uiJP);

  // Hidden, it stops listening; shown again, it catches up.
  rt->gameObject()->SetActive(false);
  Prefs::SAVE_LANGUAGE(1);
  Select("en");
  Step(3);
  // The locale is already English here, but the hidden label still holds its Japanese text.
  EXPECT_EQ(text->text(), Entry("ja", "Tap anywhere to throw"));
  rt->gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(text->text(), "Tap anywhere to throw");
}

TEST_F(LocalizedLabelTest, AMissingTextIsReportedAndAnUnknownKeyShowsAsMissing) {
  RectTransform* rt = RectTransform::Create("Label");
  auto* label = rt->gameObject()->AddComponent<LocalizedLabel>();
  label->Apply("x");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LocalizedLabel on 'Label'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no Text to write on"));
  auto* text = rt->gameObject()->AddComponent<Text>();
  label->key = "No such label";
  // Switching the object off and on enables the label again, this time with the new key and a Text
  // to write on.
  rt->gameObject()->SetActive(false);
  rt->gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(text->text(), StringTable::MissingText("No such label"));
}

}  // namespace
}  // namespace hc::test
