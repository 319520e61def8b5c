// The settings popup from its template, on the home screen and over the pause of the HUD.
#include <gtest/gtest.h>

#include "PopupScenes.h"
#include "engine/services/StringTable.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/UI/PopupPause.h"
#include "game/Components/UI/PopupSetting.h"
#include "game/Core/SoundManager.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/StringConst.h"

namespace hc::test {
namespace {

// Drives the settings popup through its own buttons and sliders, then compares what it shows with
// PlayerPrefs, the selected locale, the sound sources and the look camera. Tests on the home
// screen go through OpenAtHome, which loads the scene afresh and activates the popup there, so
// settings to be shown must be stored before that call. The last test reaches the popup through
// the HUD's pause popup instead, where closing it also has a paused game to resume.
class PopupSettingTest : public PopupSceneTest {
 protected:
  // The home screen's popup, opened as the home screen opens it; `language` is what
  // "Save.Language" holds by then.
  PopupSetting* OpenAtHome(std::optional<int> language = std::nullopt) {
    Load("Home");
    // This write falls after the scene's first three frames and before the popup is activated, so
    // the popup is what meets the value. Going through PlayerPrefs directly stores even -1 or 42
    // as given.
    if (language) PlayerPrefs::SetInt(StringConst::SAVE_LANGUAGE, *language);
    auto* popup = FindPopup();
    popup->gameObject()->SetActive(true);
    Step();
    return popup;
  }
  // Needs the Home scene to be loaded. Inactive children are searched too, since the popup has to
  // be found before its first opening and after it was closed.
  static PopupSetting* FindPopup() {
    for (PopupSetting* p : GameObject::Find("HomeCanvas")
                               ->GetComponentsInChildren<PopupSetting>(/*includeInactive=*/true))
      return p;
    return nullptr;
  }
  // Reads the expected text straight from the table file of the given locale, independent of which
  // locale is selected at the moment.
  static std::string Entry(const std::string& code, const std::string& key) {
    std::string error;
    StringTable t = StringTable::Load(
        LocalizationSettings::DefaultSettings().tablesFolder / "Game" / (code + ".json"), "Game",
        code, error);
    return t.GetEntry(key).GetLocalizedString();
  }
  static std::string Title(PopupSetting* p) {
    return p->main->Find("Title")->gameObject()->GetComponent<Text>()->text();
  }
};

TEST_F(PopupSettingTest, TheLanguageButtonsWrapAtBothEndsAndTheWholePopupChangesLanguage) {
  const auto& locales = LocalizationSettings::DefaultSettings().locales;
  const int last = static_cast<int>(locales.size()) - 1;
  struct Case {
    int stored;
    bool right;
    int expected;
  };
  // Left from 0 wraps to the last locale and right from the last wraps to 0; the 4 to 5 and 5 to 4
  // cases cover plain steps in the middle.
  for (const Case& c :
       {Case{0, false, last}, Case{last, true, 0}, Case{4, true, 5}, Case{5, false, 4}}) {
    SCOPED_TRACE(testing::Message() << c.stored << (c.right ? " right" : " left"));
    Prefs::SAVE_LANGUAGE(c.stored);
    PopupSetting* popup = OpenAtHome();
    EXPECT_EQ(popup->selectedLanguageId, c.stored);
    ASSERT_TRUE(Press(c.right ? popup->languageButtonRight : popup->languageButtonLeft));
    Step(4);  // the switch, then the labels' table load
    const auto index = static_cast<size_t>(c.expected);
    EXPECT_EQ(Prefs::SAVE_LANGUAGE(), c.expected);
    EXPECT_EQ(LocalizationSettings::Get().SelectedLocale().code, locales[index].code);
    EXPECT_EQ(popup->languageText->text(), LocalizeManager::Instance()->languageSupport[index]);
    EXPECT_EQ(Title(popup), Entry(locales[index].code, "Settings"));
  }
  // Korean text takes the Korean fonts, the name of the language included.
  PopupSetting* popup = FindPopup();
  // The last case went left from 5 and ended on 4, so one press to the right lands on 5 again.
  // FindPopup is used instead of OpenAtHome to keep that open popup.
  ASSERT_TRUE(Press(popup->languageButtonRight));
  Step(4);
  EXPECT_EQ(popup->languageText->fontFamily(), LocalizeManager::Instance()->uiKR);
  EXPECT_EQ(popup->main->Find("Title")->gameObject()->GetComponent<Text>()->fontFamily(),
            LocalizeManager::Instance()->uiKR);
}

TEST_F(PopupSettingTest, WithNoUsableSavedLanguageItShowsTheLanguageInUseAndWalksOnFromIt) {
  DeviceLanguage::SetOverride(SystemLanguage::German);
  // The fixture's constructor configured the localization under English, so it is configured again
  // once the device language is German.
  LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
  for (int stored : {-1, 42}) {
    SCOPED_TRACE(stored);
    log.Clear();
    PopupSetting* popup = OpenAtHome(stored);
    // German is index 2 in the locale list. The press to the right below must therefore store 3,
    // whose code is "id", rather than a neighbour of -1 or 42.
    EXPECT_EQ(popup->selectedLanguageId, 2);
    EXPECT_EQ(popup->languageText->text(), "Deutsch");
    EXPECT_EQ(log.Contains(LogLevel::Warning, "saved value 'Save.Language' is 42"), stored == 42);
    ASSERT_TRUE(Press(popup->languageButtonRight));
    Step(2);
    EXPECT_EQ(Prefs::SAVE_LANGUAGE(), 3);
    EXPECT_EQ(LocalizationSettings::Get().SelectedLocale().code, "id");
    LocalizationSettings::Get().Configure(LocalizationSettings::DefaultSettings());
  }
}

TEST_F(PopupSettingTest, ReopeningShowsTheStoredSettingsWithoutWritingThemBack) {
  Prefs::SAVE_SENSITIVITY(1.f);
  SoundManager::Instance()->SetSoundFxVolume(0.3f);
  SoundManager::Instance()->SetMusicVolme(0.7f);
  SoundManager::IsHapticDisabled(true);
  SoundManager::InvertY(true);
  PopupSetting* popup = OpenAtHome();
  EXPECT_FLOAT_EQ(popup->sensitivitySlider->value(), 1.f);
  ASSERT_TRUE(Press(popup->closeButton));
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  // A sensitivity beyond the slider's range (an older save): the slider shows its end, and a
  // slider that echoed what it shows would store that end over the saved value.
  Prefs::SAVE_SENSITIVITY(3.f);
  // The same popup object is opened a second time, so this covers rereading the settings on each
  // opening and not only on the first.
  popup->gameObject()->SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(popup->sensitivitySlider->value(), popup->sensitivitySlider->maxValue);
  EXPECT_FLOAT_EQ(Prefs::SAVE_SENSITIVITY(), 3.f);
  EXPECT_FLOAT_EQ(popup->soundSlider->value(), 0.3f);
  EXPECT_FLOAT_EQ(popup->musicSlider->value(), 0.7f);
  // The fallback of -1 lies outside the volume range, so a missing key cannot pass for a stored
  // volume.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(StringConst::SAVE_SOUND_EFFECT_VOLUME, -1.f), 0.3f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(StringConst::SAVE_MUSIC_VOLUME, -1.f), 0.7f);
  EXPECT_FALSE(popup->vibrateOn->activeSelf());
  EXPECT_TRUE(popup->vibrateOff->activeSelf());
  EXPECT_FALSE(popup->invertOn->activeSelf()) << "invertOn shows while InvertY is false";
  EXPECT_TRUE(popup->invertOff->activeSelf());
}

TEST_F(PopupSettingTest, EveryChangeIsStoredAndTheVolumesAndSwitchesTakeEffectAtOnce) {
  PopupSetting* popup = OpenAtHome();
  SoundManager* sound = SoundManager::Instance();
  popup->soundSlider->SetValue(0.25f);
  popup->musicSlider->SetValue(0.4f);
  popup->sensitivitySlider->SetValue(1.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(StringConst::SAVE_SOUND_EFFECT_VOLUME, -1.f), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(StringConst::SAVE_MUSIC_VOLUME, -1.f), 0.4f);
  EXPECT_FLOAT_EQ(Prefs::SAVE_SENSITIVITY(), 1.2f);
  ASSERT_NE(sound->defaultAudioSourceFx(), nullptr);
  EXPECT_FLOAT_EQ(sound->defaultAudioSourceFx()->volume, 0.25f);
  EXPECT_FLOAT_EQ(sound->defaultAudioSourceMusic()->volume, 0.4f);

  struct Switch {
    Ref<Button> button;
    Ref<GameObject> on, off;
    const char* key;
    bool startsOn;  // haptics start on (not disabled), invert-Y off
  };
  // A picture reads "on" with its knob at the right.
  auto knobAtRight = [](const Switch& s) {
    // Exactly one of the two pictures is expected to be active; the knob is read from that one,
    // and an anchor beyond the middle (0.5) counts as right.
    GameObject* shown = s.on->activeSelf() ? s.on.Get() : s.off.Get();
    return RectTransform::Of(*shown->transform()->Find("Knob")->gameObject())->anchorMin().x > 0.5f;
  };
  for (const Switch& s : {Switch{popup->vibrateButton, popup->vibrateOn, popup->vibrateOff,
                                 StringConst::SAVE_DISABLE_HAPTIC, true},
                          Switch{popup->invertButton, popup->invertOn, popup->invertOff,
                                 StringConst::SAVE_INVERT_Y, false}}) {
    SCOPED_TRACE(s.key);
    // vibrateOn shows while haptics are enabled, invertOn while InvertY is false.
    EXPECT_TRUE(s.on->activeSelf());
    // The fields on and off name pictures, not the state of the setting. At the start both on
    // pictures show, yet the vibration knob sits right (haptics enabled) and the invert knob left
    // (InvertY false).
    EXPECT_EQ(knobAtRight(s), s.startsOn);
    ASSERT_TRUE(Press(s.button));
    // One press stores 1 under either key, with opposite meaning to the player: haptics become
    // disabled, while invert-Y becomes enabled. The second press stores 0 and brings the first
    // picture back.
    EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1);
    EXPECT_FALSE(s.on->activeSelf());
    EXPECT_TRUE(s.off->activeSelf());
    EXPECT_EQ(knobAtRight(s), !s.startsOn);
    ASSERT_TRUE(Press(s.button));
    EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 0);
    EXPECT_TRUE(s.on->activeSelf());
  }
}

TEST_F(PopupSettingTest, ClosingInTheGameResumesAtOnceWithTheNewSensitivityAndAtHomeOnlyHides) {
  Load("Game");
  MouseLookCam* look = GameObject::Find("Cat")->GetComponent<MouseLookCam>();
  // The camera holds the slider's value plus 0.75, here with the default because no sensitivity
  // has been stored.
  EXPECT_FLOAT_EQ(look->sensitivity, PopupSetting::kDefaultSensitivity + 0.75f);
  ASSERT_TRUE(Press(ui()->pauseButton));
  Step();
  auto* pause = ui()->popupPause.Get();
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(Press(dynamic_cast<PopupPause*>(pause)->settingButton));
  auto* popup = dynamic_cast<PopupSetting*>(ui()->popupSetting.Get());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(ui()->popupSetting));
  EXPECT_FALSE(Shown(ui()->popupPause));
  EXPECT_EQ(Time::timeScale, 0.f);
  Step();
  popup->sensitivitySlider->SetValue(1.1f);
  // Moving the slider leaves the camera as it was; the new value reaches it on closing, as 1.1 +
  // 0.75 = 1.85.
  EXPECT_FLOAT_EQ(look->sensitivity, PopupSetting::kDefaultSensitivity + 0.75f);
  ASSERT_TRUE(Press(popup->closeButton));
  EXPECT_FLOAT_EQ(look->sensitivity, 1.1f + 0.75f);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(Shown(ui()->popupSetting));
  EXPECT_FALSE(Shown(ui()->popupPause));

  // On the home screen there is no HUD to go back to: the popup only hides.
  Load("Home");
  // Neither the paused 0 nor the resumed 1, so closing the popup would be caught if it wrote the
  // time scale here.
  Time::timeScale = 0.5f;
  PopupSetting* home = FindPopup();
  home->gameObject()->SetActive(true);
  Step();
  ASSERT_TRUE(Press(home->closeButton));
  EXPECT_FALSE(home->gameObject()->activeSelf());
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_EQ(UIManager::InstanceIfExists(), nullptr);
}

}  // namespace
}  // namespace hc::test
