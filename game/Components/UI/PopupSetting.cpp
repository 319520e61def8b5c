/*
 * Shows the stored settings and applies changes as they are made, with no confirm step. SetupStat
 * fills the controls on each opening, while Start picks the language and wires the handlers.
 * Sound, music, vibration and inverting go through SoundManager; sensitivity goes to Prefs and
 * reaches the look camera only on closing. The arrows walk the available locales in a ring, and
 * SelectLanguage switches, stores and shows the result.
 */
#include "game/Components/UI/PopupSetting.h"

#include "engine/data/Fields.h"
#include "engine/services/LocalizationSettings.h"
#include "game/Components/GameManager.h"
#include "game/Components/Localiz/LocalizeManager.h"
#include "game/Components/Localiz/UpdateLocalize.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/StringConst.h"

namespace hc {
namespace {

int LocaleCount() {
  return static_cast<int>(LocalizationSettings::Get().AvailableLocales().size());
}

// Shows `on` when `showOn`, else `off`.
void ShowSwitch(const Ref<GameObject>& on, const Ref<GameObject>& off, bool showOn) {
  // The two pictures are set independently, so a switch with only one of them assigned still
  // works.
  if (GameObject* g = on.Get()) g->SetActive(showOn);
  if (GameObject* g = off.Get()) g->SetActive(!showOn);
}

}  // namespace

void PopupSetting::Start() {
  BasePanel::Start();
  // Must be set before ShowLanguage, which reads it to find the name.
  selectedLanguageId = StartLanguage();
  ShowLanguage();
  if (Button* b = languageButtonLeft.Get())
    b->onClick.Add(this, &PopupSetting::OnLanguageLeftClick);
  if (Button* b = languageButtonRight.Get())
    b->onClick.Add(this, &PopupSetting::OnLanguageRightClick);
  if (Button* b = vibrateButton.Get()) b->onClick.Add(this, &PopupSetting::OnVibrateButtonClick);
  if (Button* b = invertButton.Get()) b->onClick.Add(this, &PopupSetting::OnInvertButtonClick);
  // Wired after the first SetupStat (OnEnable runs before Start), and SetupStat never notifies.
  if (Slider* s = soundSlider.Get()) s->onValueChanged.Add(this, &PopupSetting::OnSoundValueChange);
  if (Slider* s = musicSlider.Get()) s->onValueChanged.Add(this, &PopupSetting::OnMusicValueChange);
  if (Slider* s = sensitivitySlider.Get())
    s->onValueChanged.Add(this, &PopupSetting::OnSensitivityValueChange);
}

void PopupSetting::OnEnable() {
  BasePanel::OnEnable();
  SetupStat();
}

void PopupSetting::SetupStat() {
  // On later openings the handlers are already wired, so a plain set would send each shown value
  // back through them as if the player had moved the slider.
  if (Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(SoundManager::soundFXVolume());
  if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(SoundManager::musicVolume());
  if (Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(Prefs::SAVE_SENSITIVITY());
  ShowSwitch(vibrateOn, vibrateOff, !SoundManager::IsHapticDisabled());
  // invertOn is the picture of the switch while the view is not inverted (turned off, the button
  // that turns inverting on); invertOff the one while it is.
  ShowSwitch(invertOn, invertOff, !SoundManager::InvertY());
}

void PopupSetting::OnSoundValueChange(float value) {
  SoundManager::Instance()->SetSoundFxVolume(value);
}

void PopupSetting::OnMusicValueChange(float value) {
  SoundManager::Instance()->SetMusicVolme(value);
}

void PopupSetting::OnSensitivityValueChange(float value) {
  // The look camera takes it when the popup closes in the gameplay scene.
  Prefs::SAVE_SENSITIVITY(value);
}

// Returns the index the arrows start from: the stored one if it fits, else that of the selected
// locale, else 0. A stored -1 means nothing was recorded and passes silently; with 10 locales, a
// stored 12 logs a warning first.
int PopupSetting::StartLanguage() const {
  const int stored = Prefs::SAVE_LANGUAGE();
  const int count = LocaleCount();
  if (stored >= 0 && stored < count) return stored;
  if (stored != -1)
    Log::Warning("saved value '", StringConst::SAVE_LANGUAGE, "' is ", stored, ", not one of the ",
                 count, " languages; showing the language in use");
  // No language recorded yet: the walk starts from the one the texts are in.
  const auto& settings = LocalizationSettings::Get();
  const auto& locales = settings.AvailableLocales();
  for (int i = 0; i < count; ++i)
    if (locales[static_cast<size_t>(i)] == settings.SelectedLocale()) return i;
  return 0;
}

void PopupSetting::ShowLanguage() {
  Text* text = languageText.Get();
  if (!text) return;
  const auto& names = LocalizeManager::Instance()->languageSupport;
  const auto& locales = LocalizationSettings::Get().AvailableLocales();
  const auto index = static_cast<size_t>(selectedLanguageId);
  // Names from LocalizeManager come first, then the locale's own name. An index beyond both lists
  // leaves the text unchanged.
  if (index < names.size())
    text->SetText(names[index]);
  else if (index < locales.size())
    text->SetText(locales[index].name);  // a locale beyond the ten named ones
  // Runs after the new text is set, so the update works on the name now shown.
  if (auto* layout = text->GetComponent<UpdateLocalize>()) layout->UpdateTransform();
}

void PopupSetting::SelectLanguage(int id) {
  selectedLanguageId = id;
  // Changes the running locale only; the next line records the choice, which StartLanguage reads
  // back.
  LocalizeManager::Instance()->ChangeLocale(selectedLanguageId);
  Prefs::SAVE_LANGUAGE(selectedLanguageId);
  // After the store: the name's font follows the stored language.
  ShowLanguage();
}

void PopupSetting::OnLanguageLeftClick() {
  const int count = LocaleCount();
  // With no locales the wrap below would select index -1.
  if (count <= 0) return;
  // Wraps at the front: with 10 locales, 0 goes to 9 and 9 goes to 8.
  SelectLanguage(selectedLanguageId <= 0 ? count - 1 : selectedLanguageId - 1);
}

void PopupSetting::OnLanguageRightClick() {
  const int count = LocaleCount();
  if (count <= 0) return;
  // Wraps at the end: with 10 locales, 9 would become 10 and goes to 0 instead. An index already
  // past the list also returns to 0.
  SelectLanguage(selectedLanguageId + 1 >= count ? 0 : selectedLanguageId + 1);
}

void PopupSetting::OnVibrateButtonClick() {
  SoundManager* sound = SoundManager::Instance();
  sound->Click();
  sound->SetDisableHaptic(!SoundManager::IsHapticDisabled());
  // Reads the state back after the change, so the picture shows what SoundManager holds. The flag
  // means disabled, hence the negation for the "on" picture.
  ShowSwitch(vibrateOn, vibrateOff, !SoundManager::IsHapticDisabled());
}

void PopupSetting::OnInvertButtonClick() {
  SoundManager::Instance()->Click();
  SoundManager::InvertY(!SoundManager::InvertY());
  // Uses the same negation as SetupStat; the two must agree, or the picture would flip on the next
  // opening.
  ShowSwitch(invertOn, invertOff, !SoundManager::InvertY());
}

void PopupSetting::OnCloseButtonClick() {
  // In the house the cat's view takes the new sensitivity as play resumes.
  if (UIManager::InstanceIfExists()) {
    // Every link from the game to the camera may be absent, so each is checked in turn; a gap only
    // logs a warning. Without a UIManager the whole step is skipped silently.
    GameManager* game = GameManager::InstanceIfExists();
    Player* cat = game ? game->player.Get() : nullptr;
    if (MouseLookCam* look = cat ? cat->mouseLookCam.Get() : nullptr)
      look->SetSentivity();
    else
      Log::Warning("PopupSetting on '", gameObject()->name,
                   "': no look camera of the cat to take the new sensitivity");
  }
  // Outside the block above, so the popup closes whether or not a camera took the value.
  BasePanel::OnCloseButtonClick();
}

// The slider handlers are not registered by name here; they are connected in Start alone.
void PopupSetting::Describe(Fields<PopupSetting>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("soundSlider", &PopupSetting::soundSlider)
      .Add("musicSlider", &PopupSetting::musicSlider)
      .Add("sensitivitySlider", &PopupSetting::sensitivitySlider)
      .Add("languageButtonLeft", &PopupSetting::languageButtonLeft)
      .Add("languageButtonRight", &PopupSetting::languageButtonRight)
      .Add("languageText", &PopupSetting::languageText)
      .Add("vibrateButton", &PopupSetting::vibrateButton)
      .Add("vibrateOn", &PopupSetting::vibrateOn)
      .Add("vibrateOff", &PopupSetting::vibrateOff)
      .Add("invertButton", &PopupSetting::invertButton)
      .Add("invertOn", &PopupSetting::invertOn)
      .Add("invertOff", &PopupSetting::invertOff)
      .Method("OnLanguageLeftClick", &PopupSetting::OnLanguageLeftClick)
      .Method("OnLanguageRightClick", &PopupSetting::OnLanguageRightClick)
      .Method("OnVibrateButtonClick", &PopupSetting::OnVibrateButtonClick)
      .Method("OnInvertButtonClick", &PopupSetting::OnInvertButtonClick);
}

}  // namespace hc
