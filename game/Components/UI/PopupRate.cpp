/*
 * Turns a star click into a lit row and a confirm button, then stores the rating and closes. Star
 * buttons go through ChooseStars, which sets numberStar and _5star by way of SetLightStar; the
 * confirm click reads only _5star to decide on the store page.
 */
#include "game/Components/UI/PopupRate.h"

#include "engine/data/Fields.h"
#include "engine/platform/UriOpener.h"
#include "game/Utils/Prefs.h"

namespace hc {
namespace {

// The store's app-details page: scheme, page and the key of the application's identifier.
constexpr const char* kStoreScheme = "market";
constexpr const char* kStorePage = "details";
constexpr const char* kStoreIdKey = "id";
constexpr int kFiveStars = 5;

}  // namespace

void PopupRate::Start() {
  if (Button* b = RateUsButton.Get()) b->gameObject()->SetActive(false);
  BasePanel::Start();
  Ref<PopupRate> self(this);
  for (size_t i = 0; i < listLowerStarButton.size(); ++i)
    if (Button* b = listLowerStarButton[i].Get())
      b->onClick.Add([self, i] {
        // Lower stars pass their index, not their rating: the first sends 0, which lights picture
        // 0 alone, and the fourth sends 3, which lights pictures 0 to 3.
        if (PopupRate* p = self.Get()) p->ChooseStars(static_cast<int>(i));
      });
  if (Button* b = FiveStarButton.Get())
    b->onClick.Add([self] {
      if (PopupRate* p = self.Get()) p->ChooseStars(kFiveStars);
    });
  if (Button* b = RateUsButton.Get()) b->onClick.Add(this, &PopupRate::OnRateUsButtonClick);
}

void PopupRate::ChooseStars(int count) {
  SetLightStar(count);
  if (Button* b = RateUsButton.Get()) b->gameObject()->SetActive(true);
}

void PopupRate::SetLightStar(int count) {
  numberStar = count;
  for (size_t i = 0; i < listLightStar.size(); ++i)
    if (GameObject* star = listLightStar[i].Get()) star->SetActive(count >= static_cast<int>(i));
  // Among the chosen values only kFiveStars passes: 5 > 4 holds, while index 3 of the fourth star
  // does not.
  _5star = numberStar > kFiveStars - 1;
}

void PopupRate::OnRateUsButtonClick() {
  if (_5star) OpenStorePage();
  // Stored whether or not a store page opened, so a device with no store is not asked again.
  Prefs::SAVE_RATE(true);
  OnCloseButtonClick();
}

std::string PopupRate::StorePageUri() const {
  return std::string(kStoreScheme) + "://" + kStorePage + "?" + kStoreIdKey + "=" + applicationId;
}

void PopupRate::OpenStorePage() const {
  // Stops before an address without an identifier is built; the caller still stores the rating and
  // closes.
  if (applicationId.empty()) {
    Log::Error("PopupRate on '", gameObject()->name,
               "': applicationId is empty; the store page of the game is unknown");
    return;
  }
  const std::string uri = StorePageUri();
  if (!UriOpener::Open(uri))
    Log::Info("Rate: no app store is available here; the store page ", uri, " was not opened");
}

void PopupRate::Describe(Fields<PopupRate>& f) {
  f.Inherit(&BasePanel::Describe)
      .Add("listLowerStarButton", &PopupRate::listLowerStarButton)
      .Add("FiveStarButton", &PopupRate::FiveStarButton)
      .Add("RateUsButton", &PopupRate::RateUsButton)
      .Add("listLightStar", &PopupRate::listLightStar)
      .Add("applicationId", &PopupRate::applicationId)
      .Method("SetLightStar", &PopupRate::SetLightStar)
      .Method("OnRateUsButtonClick", &PopupRate::OnRateUsButtonClick);
}

}  // namespace hc
