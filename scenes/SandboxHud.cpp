/*
 * Keeps the HUD line and the language button in step with the selected locale. A tap only changes
 * the selection; the display follows through the SelectedLocaleChanged event, so a change made
 * elsewhere has the same effect. Fonts and the language name are set at once, while the line's
 * text comes from a table loaded asynchronously. The listener lives from OnEnable to OnDisable.
 */
#include "scenes/SandboxHud.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hc::scenes {

std::string_view SandboxHud::FontFamilyFor(std::string_view code) {
  if (code == "ja") return "NotoSansCJK-JP";
  if (code == "ko") return "NotoSansCJK-KR";
  // Tested before the general "zh" prefix, which would otherwise give Traditional Chinese the
  // Simplified face. "zh-Hans" and plain "zh" fall through to the next line.
  if (code == "zh-Hant") return "NotoSansCJK-TC";
  if (code.substr(0, 2) == "zh") return "NotoSansCJK-SC";
  return "NotoSans";
}

void SandboxHud::OnEnable() {
  localeListener_ = LocalizationSettings::Get().SelectedLocaleChanged.Add(
      [self = Ref<SandboxHud>(this)](const Locale& l) {
        if (SandboxHud* hud = self.Get()) hud->LocaleChanged(l);
      });
}

void SandboxHud::OnDisable() {
  // The engine may already be gone during shutdown, and its settings must not be touched then.
  if (Engine::Exists()) LocalizationSettings::Get().SelectedLocaleChanged.Remove(localeListener_);
}

void SandboxHud::Start() {
  if (Button* b = languageButton.Get()) b->onClick.Add(this, &SandboxHud::NextLanguage);
  // The event reports changes only, so the locale already selected has to be shown by hand once.
  LocaleChanged(LocalizationSettings::Get().SelectedLocale());
}

void SandboxHud::NextLanguage() {
  LocalizationSettings& loc = LocalizationSettings::Get();
  const auto& all = loc.AvailableLocales();
  size_t i = 0;
  while (i < all.size() && !(all[i] == loc.SelectedLocale())) ++i;
  if (AudioSource* s = sound.Get(); s && s->isActiveAndEnabled())
    s->PlayOneShot(AudioSystem::Get().clips().Get(kTapSound));
  // The remainder wraps the end to the start: with three locales, index 2 leads to (2 + 1) % 3 =
  // 0.
  loc.SetSelectedLocale(all[(i + 1) % all.size()]);
}

void SandboxHud::LocaleChanged(const Locale& locale) {
  ShowLocale(locale);
  LoadLine();
}

void SandboxHud::ShowLocale(const Locale& locale) {
  std::string family(FontFamilyFor(locale.code));
  if (Text* label = languageLabel.Get()) {
    label->SetFontFamily(family);
    label->SetText(locale.name);
  }
  if (Text* t = line.Get()) t->SetFontFamily(family);
}

void SandboxHud::LoadLine() {
  // Each load takes the next number and the callback keeps its own copy. If the language changes
  // twice quickly, request 1 may finish after request 2; it then finds requests_ at 2 and leaves
  // the label alone.
  const int request = ++requests_;
  auto handle = LocalizationSettings::Get().GetTableAsync(kTable);
  handle.completed().Add(
      [self = Ref<SandboxHud>(this), request](const AsyncOperationHandle<StringTable>& h) {
        SandboxHud* hud = self.Get();
        if (!hud || request != hud->requests_) return;
        Text* t = hud->line.Get();
        if (!t) return;
        // On failure the old text stays, though ShowLocale has already switched its font.
        if (h.status() != AsyncOperationStatus::Succeeded) {
          Log::Warning("Sandbox: the HUD line stays as it was: ", h.operationException());
          return;
        }
        t->SetText(h.result().GetEntry(kLineKey).GetLocalizedString());
      });
}

}  // namespace hc::scenes
