/*
 * Builds the rows from the loaded bed table once, then keeps one row selected and derives both
 * buttons from that selection and the saved fish and unlock state. Enabling the panel runs Init,
 * which goes back to the bed in use; row clicks, purchases and the ad payout end in
 * ApplyButtonRule so the buttons match what is stored. The bed table has to be loaded before the
 * first Init, because later calls add no rows.
 */
#include "game/Components/UI/PopupShop.h"

#include "engine/data/Fields.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/HomeManager.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/SoundManager.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/StringConst.h"

namespace hc {

void PopupShop::LoadCatBedData(const std::string& name) {
  catBedData = ItemDataSO::Load(AssetDirectory::Get() / (name + ".json"));
}

void PopupShop::Start() {
  BasePanel::Start();
  if (Button* b = getItButton.Get()) b->onClick.Add(this, &PopupShop::OnGetItButtonClick);
  if (Button* b = buyFishButton.Get()) b->onClick.Add(this, &PopupShop::OnBuyFishButtonClick);
}

void PopupShop::OnEnable() {
  BasePanel::OnEnable();
  Init();
}

ShopItem* PopupShop::RowOf(int id) const {
  for (const Ref<ShopItem>& row : listGeneratedShopItem)
    if (row && row->id == id) return row.Get();
  return nullptr;
}

void PopupShop::Init() {
  if (!inited) {
    // Set before the loop, so a missing pool or a bad template is reported once and not retried
    // each time the shop opens.
    inited = true;
    ItemPoolManager* rows = pool.Get();
    if (!rows)
      Log::Error("PopupShop on '", gameObject()->name, "': no row pool; the shop shows no beds");
    for (const ItemData& data : catBedData.listItemData) {
      if (!rows) break;
      ItemPool* pooled = rows->GetInstance(nullptr);
      ShopItem* row = pooled ? pooled->GetComponent<ShopItem>() : nullptr;
      if (!row) {
        Log::Error("PopupShop on '", gameObject()->name,
                   "': the row template has no ShopItem; bed ", data.itemID, " is left out");
        // The instance has already left the pool, so it is destroyed here rather than left in the
        // scene as a stray object.
        if (pooled) Destroy(pooled->gameObject());
        continue;
      }
      row->transform()->SetParent(content.Get(), false);
      row->transform()->SetLocalScale(Vector3(1.f));
      row->Init(data, [this](ShopItem* clicked) { OnItemButtonClick(clicked); });
      row->Highlight(false);
      listGeneratedShopItem.emplace_back(row);
    }
  }
  const int inUse = Prefs::SAVE_CURRENT_BED_ITEM();
  ShopItem* row = RowOf(inUse);
  // An id without a row leaves the previous selection and the buttons as they were, since
  // ApplyButtonRule is not reached.
  if (!row) {
    Log::Warning("saved value '", StringConst::SAVE_CURRENT_BED_ITEM, "' is ", inUse,
                 ", not a bed in the bed table");
    return;
  }
  Select(row);
  ApplyButtonRule();
}

void PopupShop::Select(ShopItem* row) {
  // The old highlight goes off before the new one goes on, so selecting the same row again, as
  // Init does on reopening, leaves it lit.
  if (ShopItem* old = selectedItem.Get()) old->Highlight(false);
  selectedItem = row;
  row->Highlight(true);
  if (Image* preview = previewItem.Get()) preview->sprite = row->sprite;
}

bool PopupShop::OnSale(const ShopItem* row) {
  // A null row counts as not on sale, so with nothing selected ApplyButtonRule hides both buttons.
  return row && !row->eventItem && !Prefs::GET_UNLOCK_ITEM(row->id);
}

bool PopupShop::CanBuy(const ShopItem* row) {
  // With 9 fish a bed priced 10 is on sale but not affordable, so just the fish button shows; with
  // 10 fish both show.
  return OnSale(row) && Prefs::SAVE_FISH() >= row->price;
}

void PopupShop::ApplyButtonRule() {
  ShopItem* row = selectedItem.Get();
  const bool onSale = OnSale(row);
  if (Button* b = getItButton.Get()) b->gameObject()->SetActive(CanBuy(row));
  if (Button* b = buyFishButton.Get()) b->gameObject()->SetActive(onSale);
  if (RectTransform* rt = buttonParent.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void PopupShop::OnItemButtonClick(ShopItem* shopItem) {
  SoundManager::Instance()->Click();
  if (!shopItem || shopItem == selectedItem.Get()) return;
  Select(shopItem);
  // A locked bed is only previewed: the saved bed does not change, and the next Init selects that
  // one again.
  if (Prefs::GET_UNLOCK_ITEM(shopItem->id)) Prefs::SAVE_CURRENT_BED_ITEM(shopItem->id);
  ApplyButtonRule();
}

void PopupShop::OnGetItButtonClick() {
  SoundManager::Instance()->Click();
  ShopItem* row = selectedItem.Get();
  // The button only shows for an affordable bed on sale; a stale press buys nothing.
  if (!CanBuy(row)) return;
  // The unlock must be stored before ApplyButtonRule runs, because OnSale reads it back from
  // Prefs.
  Prefs::SAVE_FISH(Prefs::SAVE_FISH() - row->price);
  Prefs::SET_UNLOCK_ITEM(row->id);
  Prefs::SAVE_CURRENT_BED_ITEM(row->id);
  row->Unlock();
  ApplyButtonRule();  // owned now: neither button shows
}

void PopupShop::OnBuyFishButtonClick() {
  SoundManager::Instance()->Click();
  ManagerAds* ads = ManagerAds::Reach("PopupShop");
  if (!ads) return;
  // The ad reports back later, when the popup may be gone, so the callback holds a Ref and checks
  // it instead of capturing a plain pointer.
  Ref<PopupShop> self(this);
  ads->ShowRewarded([self](bool) {
    PopupShop* shop = self.Get();
    if (!shop) return;
    Button* from = shop->buyFishButton.Get();
    const Vector3 start = from ? from->transform()->position() : shop->transform()->position();
    auto landed = [self] {
      // The balance is read when the fish land, not when the ad ends, so a change during the
      // flight is kept: 5 fish become 7. The payout comes before the popup check and does not
      // depend on the popup still existing.
      Prefs::SAVE_FISH(Prefs::SAVE_FISH() + kFishForAd);
      if (PopupShop* s = self.Get()) s->ApplyButtonRule();
    };
    if (UIManager* ui = UIManager::InstanceIfExists())
      ui->DoFlyFish(start, kFishForAd, landed);
    else
      HomeManager::Instance()->DoFlyFish(start, kFishForAd, landed);
  });
}

void PopupShop::OnCloseButtonClick() {
  // In the house the chosen bed goes into the cat's corner.
  if (UIManager::InstanceIfExists()) GameData::Instance()->SetBed();
  BasePanel::OnCloseButtonClick();
}

void PopupShop::Describe(Fields<PopupShop>& f) {
  // In scene data catBedData is the table's file name; Set passes it to LoadCatBedData, which
  // reads the table.
  f.Inherit(&BasePanel::Describe)
      .Add("previewItem", &PopupShop::previewItem)
      .Add("buttonParent", &PopupShop::buttonParent)
      .Add("getItButton", &PopupShop::getItButton)
      .Add("buyFishButton", &PopupShop::buyFishButton)
      .Add("content", &PopupShop::content)
      .Add("pool", &PopupShop::pool)
      .Set("catBedData", &PopupShop::LoadCatBedData)
      .Method("OnGetItButtonClick", &PopupShop::OnGetItButtonClick)
      .Method("OnBuyFishButtonClick", &PopupShop::OnBuyFishButtonClick);
}

}  // namespace hc
