#pragma once

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Components/UI/BasePanel.h"

namespace hc {

// The settings popup: effects and music volumes, look sensitivity, language, haptics and the
// invert-Y switch. Every change is stored at once; the volumes, the language and the haptics take
// effect at once, the sensitivity when the popup closes in the gameplay scene. The home screen
// shows it directly and closing only hides it; in the gameplay scene it stands in for the pause
// popup and closing it resumes play.
class PopupSetting : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupSetting>& f);

  Ref<Slider> soundSlider, musicSlider, sensitivitySlider;
  Ref<Button> languageButtonLeft, languageButtonRight;
  Ref<Text> languageText;  // the shown language's own name; carries an UpdateLocalize
  Ref<Button> vibrateButton;
  Ref<GameObject> vibrateOn, vibrateOff;
  Ref<Button> invertButton;
  Ref<GameObject> invertOn, invertOff;
  int selectedLanguageId = 0;  // set at start

  // The sensitivity a fresh install starts with.
  static constexpr float kDefaultSensitivity = 0.5f;

  void OnSoundValueChange(float value);
  void OnMusicValueChange(float value);
  void OnSensitivityValueChange(float value);
  void OnLanguageLeftClick();
  void OnLanguageRightClick();
  void OnVibrateButtonClick();
  void OnInvertButtonClick();
  // Shows the stored settings without writing any of them back.
  void SetupStat();
  void OnCloseButtonClick() override;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  // The language the walk starts from: the stored one, or the one in use when none is stored.
  int StartLanguage() const;
  // Puts the selected language's name on languageText (and its font and layout after `apply`).
  void ShowLanguage();
  void SelectLanguage(int id);
};

}  // namespace hc
