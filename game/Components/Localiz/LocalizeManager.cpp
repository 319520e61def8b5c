/*
 * Drives the localization package from a stored language index and fills in a country code. On
 * start the index passes through ChangeLocale to a coroutine that waits for the package, then
 * selects a locale or, for -1, stores the position of the one already selected. IsChanging spans
 * that work, and requests made meanwhile are dropped, not queued.
 */
#include "game/Components/Localiz/LocalizeManager.h"

#include "engine/services/LocalizationSettings.h"
#include "game/Utils/Prefs.h"

namespace hc {

void LocalizeManager::Start() {
  ChangeLocale(Prefs::SAVE_LANGUAGE());
  ChangePlayerCountry();
}

void LocalizeManager::ChangeLocale(int localeId) {
  if (IsChanging) return;
  StartCoroutine(IESetLocale(localeId));
}

Routine LocalizeManager::IESetLocale(int localeId) {
  IsChanging = true;
  auto init = LocalizationSettings::Get().InitializationOperation();
  auto initialised = [init] { return init.isDone(); };  // named: it owns a handle
  co_await WaitUntil(initialised);
  auto& settings = LocalizationSettings::Get();
  const auto& locales = settings.AvailableLocales();
  if (localeId == -1) {
    // The package's own choice stands and is remembered from now on.
    int index = -1;
    // Matched by code because the saved value is a position in this list. With no match -1 is
    // stored, so the next start adopts the package's choice again.
    for (size_t i = 0; i < locales.size(); ++i)
      if (locales[i].code == settings.SelectedLocale().code) {
        index = static_cast<int>(i);
        break;
      }
    Prefs::SAVE_LANGUAGE(index);
  } else if (localeId >= 0 && localeId < static_cast<int>(locales.size())) {
    // This branch does not write SAVE_LANGUAGE itself, and UpdateLocalize picks its fonts from
    // that value.
    settings.SetSelectedLocale(locales[localeId]);
  } else {
    Log::Warning("language ", localeId, " is not one of the ", locales.size(),
                 " available; the language stays ", settings.SelectedLocale().code);
  }
  // Reached from all three branches, a rejected index included, so the next request can run.
  IsChanging = false;
}

const char* LocalizeManager::CountryCode(SystemLanguage language) {
  using L = SystemLanguage;
  switch (language) {
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional:
      return "CN";
    case L::Czech:
      return "CZ";
    case L::Danish:
      return "DK";
    case L::Dutch:
      return "NL";
    case L::English:
      return "GB";
    case L::Finnish:
      return "FI";
    case L::French:
      return "FR";
    case L::Greek:
      return "GR";
    case L::Indonesian:
      return "ID";
    case L::Italian:
      return "IT";
    case L::Japanese:
      return "JP";
    case L::Korean:
      return "KR";
    case L::Norwegian:
      return "BV";
    case L::Russian:
      return "RU";
    case L::Spanish:
      return "ES";
    case L::Swedish:
      return "SE";
    case L::Thai:
      return "TH";
    case L::Turkish:
      return "TR";
    case L::Ukrainian:
      return "UA";
    case L::Vietnamese:
      return "VN";
    default:
      return "UN";
  }
}

void LocalizeManager::ChangePlayerCountry() {
  if (!Prefs::SAVE_PLAYER_COUNTRY_STRING().empty()) return;
  Prefs::SAVE_PLAYER_COUNTRY_STRING(CountryCode(DeviceLanguage::Get()));
}

}  // namespace hc
