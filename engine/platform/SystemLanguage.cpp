/*
 * Turns locale names, language tags and English names into one of the listed languages, and works
 * out the device's language from environment variables. One table serves both directions: Parse
 * searches it by name and code, while Name and Code look an entry up by language. Get answers with
 * the override when one is set and otherwise reads the environment anew on each call, passing the
 * values through Parse. The override is the only state kept between calls.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace hc {

namespace {

struct LanguageInfo {
  SystemLanguage language;
  std::string_view name;
  std::string_view code;
  std::string_view altCode;  // a second ISO 639 code that means the same language
};

// Unknown has to stay last, because Info falls back to the final entry. Codes that Parse compares
// must be lower case; the mixed-case "zh-Hans" and "zh-Hant" are there for Code, since Parse hands
// "zh" to ChineseKind before it searches the codes.
constexpr std::array kLanguages = {
    LanguageInfo{SystemLanguage::Afrikaans, "Afrikaans", "af", ""},
    LanguageInfo{SystemLanguage::Arabic, "Arabic", "ar", ""},
    LanguageInfo{SystemLanguage::Basque, "Basque", "eu", ""},
    LanguageInfo{SystemLanguage::Belarusian, "Belarusian", "be", ""},
    LanguageInfo{SystemLanguage::Bulgarian, "Bulgarian", "bg", ""},
    LanguageInfo{SystemLanguage::Catalan, "Catalan", "ca", ""},
    LanguageInfo{SystemLanguage::Chinese, "Chinese", "zh", ""},
    LanguageInfo{SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh-Hans", ""},
    LanguageInfo{SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh-Hant", ""},
    LanguageInfo{SystemLanguage::Czech, "Czech", "cs", ""},
    LanguageInfo{SystemLanguage::Danish, "Danish", "da", ""},
    LanguageInfo{SystemLanguage::Dutch, "Dutch", "nl", ""},
    LanguageInfo{SystemLanguage::English, "English", "en", ""},
    LanguageInfo{SystemLanguage::Estonian, "Estonian", "et", ""},
    LanguageInfo{SystemLanguage::Faroese, "Faroese", "fo", ""},
    LanguageInfo{SystemLanguage::Finnish, "Finnish", "fi", ""},
    LanguageInfo{SystemLanguage::French, "French", "fr", ""},
    LanguageInfo{SystemLanguage::German, "German", "de", ""},
    LanguageInfo{SystemLanguage::Greek, "Greek", "el", ""},
    LanguageInfo{SystemLanguage::Hebrew, "Hebrew", "he", "iw"},
    LanguageInfo{SystemLanguage::Hindi, "Hindi", "hi", ""},
    LanguageInfo{SystemLanguage::Hungarian, "Hungarian", "hu", ""},
    LanguageInfo{SystemLanguage::Icelandic, "Icelandic", "is", ""},
    LanguageInfo{SystemLanguage::Indonesian, "Indonesian", "id", "in"},
    LanguageInfo{SystemLanguage::Italian, "Italian", "it", ""},
    LanguageInfo{SystemLanguage::Japanese, "Japanese", "ja", ""},
    LanguageInfo{SystemLanguage::Korean, "Korean", "ko", ""},
    LanguageInfo{SystemLanguage::Latvian, "Latvian", "lv", ""},
    LanguageInfo{SystemLanguage::Lithuanian, "Lithuanian", "lt", ""},
    LanguageInfo{SystemLanguage::Norwegian, "Norwegian", "no", "nb"},
    LanguageInfo{SystemLanguage::Polish, "Polish", "pl", ""},
    LanguageInfo{SystemLanguage::Portuguese, "Portuguese", "pt", ""},
    LanguageInfo{SystemLanguage::Romanian, "Romanian", "ro", ""},
    LanguageInfo{SystemLanguage::Russian, "Russian", "ru", ""},
    LanguageInfo{SystemLanguage::SerboCroatian, "SerboCroatian", "sh", "sr"},
    LanguageInfo{SystemLanguage::Slovak, "Slovak", "sk", ""},
    LanguageInfo{SystemLanguage::Slovenian, "Slovenian", "sl", ""},
    LanguageInfo{SystemLanguage::Spanish, "Spanish", "es", ""},
    LanguageInfo{SystemLanguage::Swedish, "Swedish", "sv", ""},
    LanguageInfo{SystemLanguage::Thai, "Thai", "th", ""},
    LanguageInfo{SystemLanguage::Turkish, "Turkish", "tr", ""},
    LanguageInfo{SystemLanguage::Ukrainian, "Ukrainian", "uk", ""},
    LanguageInfo{SystemLanguage::Vietnamese, "Vietnamese", "vi", ""},
    LanguageInfo{SystemLanguage::Unknown, "Unknown", "", ""},
};

// Norwegian Nynorsk and the other Serbo-Croatian standards share a kind with their neighbours.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 3> kExtraCodes = {{
    {"nn", SystemLanguage::Norwegian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
}};

// Changes ASCII letters only and ignores the C locale, so matching does not vary with the player's
// settings.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

const LanguageInfo& Info(SystemLanguage language) {
  // By reference, because the entry itself is returned; a copy would dangle once the loop ends.
  for (const auto& info : kLanguages)
    if (info.language == language) return info;
  return kLanguages.back();
}

// The script or region after the language decides which Chinese it is.
SystemLanguage ChineseKind(std::string_view rest) {
  // The markers below are lower case and may stand anywhere in the rest: "TW" from "zh_TW" gives
  // Traditional, "Hans-CN" gives Simplified, and a plain "zh", with nothing after it, stays
  // Chinese.
  std::string r = Lower(rest);
  for (std::string_view t : {"hant", "tw", "hk", "mo"})
    if (r.find(t) != std::string::npos) return SystemLanguage::ChineseTraditional;
  for (std::string_view s : {"hans", "cn", "sg"})
    if (r.find(s) != std::string::npos) return SystemLanguage::ChineseSimplified;
  return SystemLanguage::Chinese;
}

std::optional<SystemLanguage> g_override;

}  // namespace

std::optional<SystemLanguage> DeviceLanguage::Parse(std::string_view text) {
  // "de_DE.UTF-8@euro" -> "de_DE"
  text = text.substr(0, std::min(text.find('.'), text.find('@')));
  if (text.empty() || text == "C" || text == "POSIX") return std::nullopt;
  std::string whole = Lower(text);
  // Full names go first, compared in lower case on both sides. Unknown is left out so that the
  // word "unknown" counts as no match rather than as a language.
  for (const auto& info : kLanguages)
    if (info.language != SystemLanguage::Unknown && Lower(info.name) == whole) return info.language;

  size_t cut = text.find_first_of("_-");
  std::string code = Lower(text.substr(0, cut));
  // "pt_BR" splits into "pt" and "BR". Without a separator cut is npos, and cut + 1 would wrap to
  // 0 and pass the whole text off as the region.
  std::string_view rest = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
  if (code.empty()) return std::nullopt;
  if (code == "zh") return ChineseKind(rest);
  for (const auto& info : kLanguages)
    if (!info.code.empty() && (code == info.code || code == info.altCode)) return info.language;
  for (const auto& [extra, language] : kExtraCodes)
    if (code == extra) return language;
  return std::nullopt;
}

SystemLanguage DeviceLanguage::FromEnvironment() {
  auto read = [](const char* name) -> std::string_view {
    const char* v = std::getenv(name);
    // A string_view must not be built from a null pointer, so an unset variable reads like an
    // empty one.
    return v ? std::string_view(v) : std::string_view{};
  };
  // LANGUAGE is a priority list ("eo:vi:en"): the first entry we can name is the player's choice.
  std::string_view list = read("LANGUAGE");
  // For "eo:vi:en", "eo" gives nothing, the list shrinks to "vi:en" and "vi" returns Vietnamese.
  // If no entry can be named, the locale variables below decide.
  while (!list.empty()) {
    size_t colon = list.find(':');
    if (auto l = Parse(list.substr(0, colon))) return *l;
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string_view value = read(name);
    if (value.empty()) continue;
    if (auto l = Parse(value)) return *l;
    // Parse gives the same empty result for "C" and for an unlisted language, so the base is cut
    // out again to tell them apart. With LC_ALL "C.UTF-8" and LANG "de_DE" the answer is German;
    // with LC_ALL "eo" it is Unknown and LANG is not read.
    std::string_view base = value.substr(0, std::min(value.find('.'), value.find('@')));
    if (base != "C" && base != "POSIX") return SystemLanguage::Unknown;  // set, but not one we know
  }
  return SystemLanguage::Unknown;
}

// An override of Unknown still counts as set and hides the environment.
SystemLanguage DeviceLanguage::Get() { return g_override ? *g_override : FromEnvironment(); }

// Passing nullopt clears the override, so Get goes back to the environment.
void DeviceLanguage::SetOverride(std::optional<SystemLanguage> language) { g_override = language; }

bool DeviceLanguage::SetOverride(std::string_view text) {
  auto language = Parse(text);
  if (!language) {
    Log::Error("--lang: '", text,
               "' names no language (try a code such as 'vi' or 'zh-Hant', or a "
               "name such as 'German'); keeping ",
               Name(Get()));
    return false;
  }
  g_override = language;
  return true;
}

std::string_view DeviceLanguage::Name(SystemLanguage language) { return Info(language).name; }

std::string_view DeviceLanguage::Code(SystemLanguage language) { return Info(language).code; }

}  // namespace hc
