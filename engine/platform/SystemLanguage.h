#pragma once

#include <optional>
#include <string_view>

namespace hc {

// The languages a device can report. Chinese comes in three kinds: a device that only says
// "Chinese" and the two scripts.
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown,  // the device names none, or one not listed here
};

// The device's language. On the desktop it comes from the environment the way gettext reads it:
// the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG (the "C" and "POSIX" locales name no
// language and are passed over). The executable's --lang flag overrides it.
class DeviceLanguage {
 public:
  static SystemLanguage Get();
  static SystemLanguage FromEnvironment();

  static void SetOverride(std::optional<SystemLanguage> language);
  // For the --lang flag: a language the text does not name is logged and leaves things as they are.
  static bool SetOverride(std::string_view text);

  // Reads a POSIX locale name ("pt_BR.UTF-8", "sr@latin"), a BCP 47 tag ("zh-Hant"), an ISO 639
  // code ("vi") or an English name ("German", any case). Null when it names no language we list;
  // "C" and "POSIX" name none.
  static std::optional<SystemLanguage> Parse(std::string_view text);

  // "ChineseTraditional", "English", ...
  static std::string_view Name(SystemLanguage language);
  // The BCP 47 tag of the language: "en", "vi", "zh-Hans", "zh-Hant", "zh"; empty for Unknown.
  static std::string_view Code(SystemLanguage language);
};

}  // namespace hc
