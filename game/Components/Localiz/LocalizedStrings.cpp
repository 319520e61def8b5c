/*
 * Ties a component's text loading to the event for a changed locale. Enable keeps the owner and
 * its load routine and subscribes; the handler starts that routine on the owner, and Disable
 * removes the subscription by its token.
 */
#include "game/Components/Localiz/LocalizedStrings.h"

#include "engine/services/LocalizationSettings.h"

namespace hc {

void LocalizedStrings::Enable(MonoBehaviour* owner, std::function<Routine()> loadStrings,
                              bool startNow) {
  // Only one token is kept, so an earlier subscription must go before a new one is added.
  Disable();
  owner_ = owner;
  load_ = std::move(loadStrings);
  if (startNow && owner) owner->StartCoroutine(load_());
  token_ = LocalizationSettings::Get().SelectedLocaleChanged.Add([this](const Locale&) {
    if (MonoBehaviour* o = owner_.Get(); o && load_) o->StartCoroutine(load_());
  });
}

void LocalizedStrings::Disable() {
  // The destructor comes through here too, so the engine may already be gone; a token of 0 means
  // not subscribed.
  if (token_ && Engine::Exists()) LocalizationSettings::Get().SelectedLocaleChanged.Remove(token_);
  token_ = 0;
}

Routine LocalizedStrings::LoadTableThen(std::function<void(const StringTable&)> onLoaded) {
  auto request = LocalizationSettings::Get().GetTableAsync(TableName);
  auto loaded = [request] { return request.isDone(); };  // named: it owns a handle
  co_await WaitUntil(loaded);
  if (request.status() == AsyncOperationStatus::Succeeded) {
    onLoaded(request.result());
  } else {
    Log::Error("Could not load String Table\n", request.operationException());
  }
}

std::string LocalizedStrings::GetLocalizedString(const StringTable& table, const std::string& key) {
  return table.GetEntry(key).GetLocalizedString();
}

}  // namespace hc
