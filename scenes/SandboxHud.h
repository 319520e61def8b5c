#pragma once

#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace hc {
class AudioSource;
class Button;
class Text;
struct Locale;
}  // namespace hc

namespace hc::scenes {

// The sandbox's HUD: one line of the string table "Game" in the selected language, and a button
// showing the language's own name that moves on to the next of the game's languages.
class SandboxHud final : public MonoBehaviour {
 public:
  static constexpr const char* kTable = "Game";
  static constexpr const char* kLineKey = "Move with the joystick, drag to look around";
  static constexpr const char* kTapSound = "SFX_TapButton";

  Ref<Text> line;
  Ref<Text> languageLabel;
  Ref<Button> languageButton;
  Ref<AudioSource> sound;

  // The font family that writes a locale's script: the CJK faces for Chinese, Japanese and
  // Korean, Noto Sans for the rest.
  static std::string_view FontFamilyFor(std::string_view localeCode);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Selects the language after the current one (after the last: the first).
  void NextLanguage();

 private:
  void LocaleChanged(const Locale& locale);
  void LoadLine();
  void ShowLocale(const Locale& locale);

  uint64_t localeListener_ = 0;
  int requests_ = 0;  // a late answer for a language no longer selected is dropped
};

}  // namespace hc::scenes
