#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "game/Components/UI/BasePanel.h"

namespace hc {

// The rate popup: the player picks one to five stars and confirms; any confirmed rating is
// stored so the popup is never offered again, and five stars also open the store's page of
// the game. Closing it without confirming stores nothing.
class PopupRate : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupRate>& f);

  std::vector<Ref<Button>> listLowerStarButton;  // one per rating below five, in order
  Ref<Button> FiveStarButton;
  Ref<Button> RateUsButton;                    // hidden until a star is chosen
  std::vector<Ref<GameObject>> listLightStar;  // the lit star pictures, in order
  int numberStar = 0;
  bool _5star = false;
  // The application's identifier in the store (its package name), the "id" of the store page.
  std::string applicationId;

  // Lights the pictures up to index `count` (5 lights them all).
  void SetLightStar(int count);
  void OnRateUsButtonClick();
  // The store's page of this application.
  std::string StorePageUri() const;

 protected:
  void Start() override;

 private:
  void ChooseStars(int count);
  void OpenStorePage() const;
};

}  // namespace hc
