#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/ShopItem.h"
#include "game/Core/ItemPoolManager.h"
#include "game/SO/ItemDataSO.h"

namespace hc {

// The cat-bed shop, on the home screen and over the pause popup: one row per bed of the bed
// table, a large preview of the selected bed, a buy button (for fish) and a button that pays two
// fish for a rewarded ad. Selecting an owned bed puts it in use at once.
class PopupShop : public BasePanel {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<PopupShop>& f);
  Ref<Image> previewItem;
  Ref<RectTransform> buttonParent;  // holds the two buttons; laid out again after they change
  Ref<Button> getItButton;
  Ref<Button> buyFishButton;
  Ref<Transform> content;  // the rows' container
  Ref<ItemPoolManager> pool;
  ItemDataSO catBedData;
  Ref<ShopItem> selectedItem;
  std::vector<Ref<ShopItem>> listGeneratedShopItem;
  bool inited = false;

  // Fish the fish button's rewarded ad gives.
  static constexpr int kFishForAd = 2;

  // Builds the rows on the first call; every call selects the bed in use.
  void Init();
  void OnItemButtonClick(ShopItem* shopItem);
  void OnGetItButtonClick();
  void OnBuyFishButtonClick();
  void OnCloseButtonClick() override;

  // Reads the bed table from a file under assets/ ("items/cat_beds" for items/cat_beds.json).
  void LoadCatBedData(const std::string& name);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  // The buy button while the selected bed is locked, sold and affordable; the fish button while
  // it is locked and sold.
  void ApplyButtonRule();
  // A bed that can be bought for fish (not owned, not an event bed), and one the fish cover.
  static bool OnSale(const ShopItem* row);
  static bool CanBuy(const ShopItem* row);
  void Select(ShopItem* row);
  ShopItem* RowOf(int id) const;
};

}  // namespace hc
