// The HUD template measured with the real fonts: in each of the ten languages, with the longest
// texts the game puts on it, every text fits its box without a word cut; and from a narrow window
// to 21:9 the widgets stay on screen without covering each other (the play HUD in a real window,
// with the scene's joystick and the cat's buttons, is checked by the shell's tests).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "EngineFixture.h"
#include "GameStrings.h"
#include "RealFonts.h"
#include "app/text/FontLibrary.h"
#include "app/text/FontTextMeasurer.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/services/StringTable.h"
#include "engine/ui/Ui.h"
#include "game/Components/Localiz/LocalizedLabel.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/UI/PopupSpecial.h"
#include "game/Components/UI/UIMainQuest.h"
#include "game/Components/UI/UIManager.h"
#include "game/Components/UI/UISideQuest.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class HudLayoutTest : public RealFontsTest<EngineTest> {
 protected:
  HudLayoutTest() { RegisterGameComponents(); }

  GameObject* Build() {
    GameObject* hud = LoadTemplate("ui/hud");
    EXPECT_NE(hud, nullptr);
    return hud;
  }
  static void ShowAll(Transform* t) {
    t->gameObject()->SetActive(true);
    for (int i = 0; i < t->childCount(); ++i) ShowAll(t->GetChild(i));
  }
  static std::string PathOf(Transform* t) {
    return t->parent() ? PathOf(t->parent()) + "/" + t->gameObject()->name : t->gameObject()->name;
  }
  // The longest entry whose key starts with `prefix`.
  static std::string Longest(const StringTable& table, const std::vector<std::string>& keys) {
    std::string best;
    for (const std::string& k : keys) {
      std::string v = table.GetEntry(k).GetLocalizedString();
      if (v.size() > best.size()) best = v;
    }
    return best;
  }
  // The text fits its box, no word is cut, and its font has every glyph of it.
  void ExpectFits(Text* text);
  static std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
  }
};

// A line of a wrapped text ends at a space, at the end, or between two ideographs: anything else
// is a word cut because the box is too narrow for it.
bool EndsCleanly(const std::string& text, const TextLine& line) {
  // The byte just past the line, which is the first one not drawn on it.
  size_t end = line.begin + line.length;
  if (end >= text.size() || text[end] == ' ' || text[end] == '\n') return true;
  size_t at = end;
  char32_t next = DecodeUtf8(text, at);
  // Walks back to the character before the break, over UTF-8 continuation bytes (10xxxxxx). With a
  // three-byte character in bytes 6 to 8 and end = 9, `back` stops at 7 and `from` becomes 6, its
  // lead byte. For an ASCII character `back` stays at end and `from` is end - 1.
  size_t back = end;
  while (back > line.begin && (static_cast<unsigned char>(text[back - 1]) & 0xC0) == 0x80) --back;
  size_t from = back > line.begin ? back - 1 : back;
  while (from > line.begin && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  char32_t last = DecodeUtf8(text, from);
  // One wide neighbour is enough, so a break between an ideograph and a Latin letter passes as
  // well.
  return IsWideCodePoint(next) || IsWideCodePoint(last);
}

void HudLayoutTest::ExpectFits(Text* text) {
  SCOPED_TRACE(PathOf(text->transform()) + ": " + text->text());
  const Rect box = text->rectTransform()->rect();
  const TextLayout layout = text->Layout();
  EXPECT_LE(layout.width, box.width + 0.5f);
  EXPECT_LE(layout.height, box.height + 0.5f);
  for (const TextLine& line : layout.lines) EXPECT_TRUE(EndsCleanly(text->text(), line));
  EXPECT_EQ(fonts->MissingGlyphs(text->text(), text->fontFamily(), text->fontStyle()), 0)
      << "in " << text->fontFamily();
}

TEST_F(HudLayoutTest, EveryTextFitsItsBoxInEveryLanguage) {
  UiSystem::Get().SetTextMeasurer(std::make_unique<FontTextMeasurer>(*fonts));
  const auto settings = LocalizationSettings::DefaultSettings();
  ASSERT_EQ(settings.locales.size(), 10u);
  for (size_t index = 0; index < settings.locales.size(); ++index) {
    const Locale& locale = settings.locales[index];
    SCOPED_TRACE(locale.code);
    const StringTable table = GameStrings(locale.code);
    Prefs::SAVE_LANGUAGE(static_cast<int>(index));

    GameObject* hud = Build();
    ShowAll(hud->transform());
    Step();
    // Fixed labels, then the longest texts the game writes on the card, lines, banner and button.
    for (auto* label : hud->GetComponentsInChildren<LocalizedLabel>())
      label->Apply(table.GetEntry(label->key).GetLocalizedString());
    auto* ui = hud->GetComponent<UIManager>();
    auto* card = hud->GetComponentInChildren<UIMainQuest>();
    card->SetContent(Longest(table, Numbered("Quest_Content_", 25)), 100);
    card->SetProcess(10, 10);
    for (auto* line : hud->GetComponentsInChildren<UISideQuest>()) {
      line->SetContent(Longest(table, Numbered("SideQuest_Content_", 12)));
      line->SetProcess(10, 10);
    }
    ui->PlayObjective(table.GetEntry("Throw things at thieves to stop them!").GetLocalizedString());
    ui->InteractButtonText->SetText(
        Longest(table, {"Lock Up", "Read Letter", "Sleep", "Use Water", "Open", "Grab", "Play",
                        "Grab Trap", "Place Here", "Got it"}));
    ui->InteractButtonText->GetComponent<UpdateLocalize>()->UpdateTransform();
    ui->fishText->SetText("99999");
    ui->keyText->SetText("9999");
    ui->levelText->SetText("99");
    // The special-item line of the longest title and line; the popup's own load is held back,
    // as it follows the package's locale, which this test does not switch.
    auto* special = hud->GetComponentInChildren<PopupSpecial>(true);
    special->SetEnabled(false);
    special->weaponDescription->SetText(
        Longest(table, {"Super Hot Sauce", "Bee Hive", "Electric Taser"}) + "\n" +
        Longest(table, {"No one can stand this ultra hot Pepper Sause!",
                        "Release angry toxic bees!", "Stun Doduze with just a touch!"}));
    special->weaponDescription->GetComponent<UpdateLocalize>()->UpdateTransform();
    ShowAll(hud->transform());
    Step();

    int checked = 0;
    for (Text* text : hud->GetComponentsInChildren<Text>()) {
      if (text->text().empty()) continue;
      ExpectFits(text);
      ++checked;
    }
    EXPECT_GE(checked, 15);
    Object::DestroyImmediate(hud);
  }
}

// The home screen's fixed labels (its buttons and the loading text) fit their boxes in each of
// the ten languages.
TEST_F(HudLayoutTest, TheHomeScreensLabelsFitTheirBoxesInEveryLanguage) {
  UiSystem::Get().SetTextMeasurer(std::make_unique<FontTextMeasurer>(*fonts));
  const auto settings = LocalizationSettings::DefaultSettings();
  ASSERT_EQ(LoadSceneFile(AssetDirectory::Get() / "scenes/Home.json").errors, 0);
  GameObject* canvas = GameObject::Find("HomeCanvas");
  ASSERT_NE(canvas, nullptr);
  ShowAll(canvas->transform());
  Step(3);  // the labels' own loads (in the package's language) are done before the test's texts
  for (size_t index = 0; index < settings.locales.size(); ++index) {
    const Locale& locale = settings.locales[index];
    SCOPED_TRACE(locale.code);
    const StringTable table = GameStrings(locale.code);
    Prefs::SAVE_LANGUAGE(static_cast<int>(index));
    ShowAll(canvas->transform());  // the home screen's own switching between its panels aside
    const auto labels = canvas->GetComponentsInChildren<LocalizedLabel>();
    EXPECT_GE(labels.size(), 4u);
    for (auto* label : labels) label->Apply(table.GetEntry(label->key).GetLocalizedString());
    ShowAll(canvas->transform());
    Step();
    for (auto* label : labels) ExpectFits(label->GetComponent<Text>());
  }
}

TEST_F(HudLayoutTest, FromANarrowWindowToTwentyOneByNineTheWidgetsStayApartAndOnScreen) {
  const char* widgets[] = {"Gameplay/LevelBadge",
                           "Gameplay/XPBar",
                           "Gameplay/PauseButton",
                           "Gameplay/FishCounter",
                           "Gameplay/KeyCounter",
                           "Gameplay/QuestTab/MainQuest",
                           "Gameplay/QuestTab/SideQuestHeader",
                           "Gameplay/QuestTab/SideQuests",
                           "Gameplay/HintButton",
                           "Gameplay/GrabButton",
                           "Gameplay/InteractButton",
                           "Gameplay/Tutorial",
                           "Gameplay/TapAnywhere",
                           "Gameplay/PlaceTrapTips"};
  struct Screen {
    int width, height;
  };
  for (Screen s : {Screen{1440, 1080}, Screen{1280, 720}, Screen{1920, 1080}, Screen{2160, 1080},
                   Screen{2340, 1080}, Screen{2400, 1080}, Screen{2560, 1080}, Screen{810, 1080}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    InputDevice::SetScreen(s.width, s.height, 96.f);
    GameObject* hud = Build();
    ShowAll(hud->transform());
    Step();
    std::vector<std::pair<std::string, Rect>> rects;
    for (const char* path : widgets) {
      Transform* t = hud->transform()->Find(path);
      ASSERT_NE(t, nullptr) << path;
      Rect r = RectTransform::Of(*t->gameObject())->screenRect();
      EXPECT_GE(r.xMin(), 0.f) << path;
      EXPECT_GE(r.yMin(), 0.f) << path;
      EXPECT_LE(r.xMax(), static_cast<float>(s.width)) << path;
      EXPECT_LE(r.yMax(), static_cast<float>(s.height)) << path;
      rects.emplace_back(path, r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const Rect &a = rects[i].second, &b = rects[j].second;
        bool apart = a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() ||
                     b.yMax() <= a.yMin();
        EXPECT_TRUE(apart) << rects[i].first << " covers " << rects[j].first;
      }
    Object::DestroyImmediate(hud);
  }
}

}  // namespace
}  // namespace hc::test
