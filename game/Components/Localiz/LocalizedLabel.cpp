/*
 * Fills a widget's Text from the string table. Enabling hands LoadStrings to the subscription,
 * which runs it at once and on language changes; the loaded table yields the entry, and Apply
 * writes it through UpdateLocalize so font and layout follow.
 */
#include "game/Components/Localiz/LocalizedLabel.h"

#include "engine/data/Fields.h"
#include "engine/platform/InputDevices.h"
#include "engine/ui/Text.h"
#include "game/Components/Localiz/UpdateLocalize.h"

namespace hc {

void LocalizedLabel::OnEnable() {
  // Without `key` the label never subscribes, even when `desktopKey` is set.
  if (key.empty()) return;
  strings_.Enable(this, [this] { return LoadStrings(); });
}

void LocalizedLabel::OnDisable() { strings_.Disable(); }

Routine LocalizedLabel::LoadStrings() {
  co_await LocalizedStrings::LoadTable([this](const StringTable& table) {
    Apply(LocalizedStrings::GetLocalizedString(table, shownKey()));
  });
}

const std::string& LocalizedLabel::shownKey() const {
  return InputDevices::keyboardAndMouse && !desktopKey.empty() ? desktopKey : key;
}

void LocalizedLabel::Apply(const std::string& value) {
  Text* text = GetComponent<Text>();
  if (!text) {
    Log::Warning("LocalizedLabel on '", gameObject()->name, "' (key '", shownKey(),
                 "'): no Text to write on");
    return;
  }
  UpdateLocalize::SetText(*text, value);
}

void LocalizedLabel::Describe(Fields<LocalizedLabel>& f) {
  f.Add("key", &LocalizedLabel::key).Add("desktopKey", &LocalizedLabel::desktopKey);
}

}  // namespace hc
