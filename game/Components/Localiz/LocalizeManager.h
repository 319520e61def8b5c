#pragma once

#include <array>
#include <string>

#include "engine/platform/SystemLanguage.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// Restores the saved language at start, switches language on request and records the player's
// country once. Survives scene loads.
class LocalizeManager : public GameSingleton<LocalizeManager> {
 public:
  // Display names by language index (the order of the localization package's locales).
  std::array<std::string, 10> languageSupport = {
      "中国人", "English",   "Deutsch", "bahasa Indonesia", "日本語",
      "한국인", "Português", "РУССКИЙ", "Español",          "Tiếng Việt"};
  // Font assets (names in assets/fonts/fonts.json): flat UI, 3D and outlined text per script.
  std::string uiNormal = "NotoSans-UI", _3DNormal = "NotoSans-3D",
              outlinedNormal = "NotoSans-Outlined";
  std::string uiCN = "NotoSansCJKsc-UI", _3DCN = "NotoSansCJKsc-3D",
              outlinedCN = "NotoSansCJKsc-Outlined";
  std::string uiJP = "NotoSansCJKjp-UI", _3DJP = "NotoSansCJKjp-3D",
              outlinedJP = "NotoSansCJKjp-Outlined";
  std::string uiKR = "NotoSansCJKkr-UI", _3DKR = "NotoSansCJKkr-3D",
              outlinedKR = "NotoSansCJKkr-Outlined";

  bool IsChanging = false;

  // Switches to the language at that index; -1 adopts the package's start-up choice and stores
  // its index. Dropped while a switch is running.
  void ChangeLocale(int localeId);
  Routine IESetLocale(int localeId);
  // Stores the country code of the device's language, once.
  void ChangePlayerCountry();
  static const char* CountryCode(SystemLanguage language);

  void Start() override;

 protected:
  void Awake() override {
    dontDestroyOnLoad = true;
    GameSingleton<LocalizeManager>::Awake();
  }
};

}  // namespace hc
