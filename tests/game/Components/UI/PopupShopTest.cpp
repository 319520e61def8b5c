// The shop as the scenes build it (the real templates and bed table): the button rule, buying,
// the fish ad, and placing the bed when the shop closes.
#include <gtest/gtest.h>

#include "../../Ads/AdsGameSupport.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Ui.h"
#include "game/Components/UI/PopupShop.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// Opens the shop on real templates, presses its rows and buttons, and checks the fish count, the
// unlocked beds and the bed in use against what the shop shows. Open builds the scene's bed
// objects and the shop inside the boot callback, then opens the shop through the HUD when there is
// one and by activating it otherwise. Tests that depend on stored values at opening write them
// before Open. A press on a row changes the preview and perhaps the saved bed, while the bed
// object in the house waits for the shop to close.
class PopupShopTest : public ManagerAdsTest {
 protected:
  PopupShopTest() { RegisterGameComponents(); }

  // The scene with its bed objects and the shop: the HUD's in "Game", the home screen's
  // template elsewhere. The shop is opened as each scene opens it.
  void Open(const std::string& scene) {
    Boot(scene, true, [this, scene](GameObject&, ManagerAds&) {
      data = GameObject::Create("GameData")->AddComponent<GameData>();
      // The position in this list is what ShownBed returns, and the closing test compares it
      // directly with a bed id.
      for (int i = 0; i < 8; ++i)
        data->listCatBed.emplace_back(GameObject::Create("Cat Bed " + std::to_string(i)));
      if (scene == "Game") {
        hud = LoadTemplate("ui/hud")->GetComponent<UIManager>();
        shop = dynamic_cast<PopupShop*>(hud->popupShop.Get());
      } else {
        RectTransform* canvas = RectTransform::Create("HomeCanvas");
        canvas->gameObject()->AddComponent<Canvas>();
        shop = LoadTemplate("ui/popup_shop", canvas->gameObject()->transform())
                   ->GetComponent<PopupShop>();
      }
    });
    ASSERT_NE(shop, nullptr);
    // The hud pointer decides the way of opening, so it must be null before a scene without a HUD
    // is opened.
    if (hud)
      hud->ToggleUI(UIType::Shop, true);
    else
      shop->gameObject()->SetActive(true);
    Step();
  }
  ShopItem* Row(int id) {
    // Rows are looked up by id instead of by position. A missing id records a test failure and
    // returns null.
    for (auto& row : shop->listGeneratedShopItem)
      if (row->id == id) return row.Get();
    ADD_FAILURE() << "no row for bed " << id;
    return nullptr;
  }
  // The first bed that is sold, and the first event bed, in table order.
  ShopItem* FirstSold() { return FirstWhere(false); }
  ShopItem* FirstEvent() { return FirstWhere(true); }
  ShopItem* FirstWhere(bool eventItem) {
    for (auto& row : shop->listGeneratedShopItem)
      if (row->id != 0 && row->eventItem == eventItem) return row.Get();
    ADD_FAILURE() << "the bed table has no such bed";
    return nullptr;
  }
  bool BuyShown() { return shop->getItButton->gameObject()->activeSelf(); }
  bool FishShown() { return shop->buyFishButton->gameObject()->activeSelf(); }
  // Gives the index of the first active bed object, or -1 when none is active.
  int ShownBed() {
    for (size_t i = 0; i < data->listCatBed.size(); ++i)
      if (data->listCatBed[i]->activeSelf()) return static_cast<int>(i);
    return -1;
  }

  GameData* data = nullptr;
  UIManager* hud = nullptr;
  PopupShop* shop = nullptr;
};

TEST_F(PopupShopTest, TheRowsFollowTheBedTableAndTheBedInUseIsSelected) {
  Prefs::SAVE_CURRENT_BED_ITEM(2);
  Prefs::SET_UNLOCK_ITEM(2);
  Open("Game");
  ASSERT_EQ(shop->listGeneratedShopItem.size(), shop->catBedData.listItemData.size());
  ASSERT_GE(shop->listGeneratedShopItem.size(), 6u);
  for (size_t i = 0; i < shop->listGeneratedShopItem.size(); ++i) {
    ShopItem* row = shop->listGeneratedShopItem[i].Get();
    const ItemData& d = shop->catBedData.listItemData[i];
    SCOPED_TRACE(d.itemID);
    EXPECT_EQ(row->id, d.itemID);
    EXPECT_EQ(row->transform()->parent(), shop->content.Get());
    // The expected badge follows from two facts: a locked bed shows the fish price if it is sold
    // and the event mark if it is not, and an unlocked bed shows neither.
    const bool locked = !Prefs::GET_UNLOCK_ITEM(d.itemID);
    EXPECT_EQ(row->fishObject->activeSelf(), locked && !d.eventItem);
    EXPECT_EQ(row->eventObject->activeSelf(), locked && d.eventItem);
    EXPECT_EQ(row->fishPrice->text(), std::to_string(d.price));
    EXPECT_EQ(row->highlightObject->activeSelf(), d.itemID == 2);
  }
  EXPECT_EQ(shop->selectedItem.Get(), Row(2));
  EXPECT_EQ(shop->previewItem->sprite, Row(2)->sprite);
  // The selected bed is already unlocked, so there is nothing to buy and no reason to offer fish.
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(FishShown());
}

TEST_F(PopupShopTest, ALockedBedOnlyPreviewsAndTheBuyButtonNeedsTheWholePrice) {
  Open("Game");
  ShopItem* bed = FirstSold();
  // The first pass leaves the player one fish short and the second gives the exact price. The buy
  // button appears only in the second, while the fish offer stays up in both because the bed is
  // still locked.
  for (int short_ : {1, 0}) {
    SCOPED_TRACE(short_);
    Prefs::SAVE_FISH(bed->price - short_);
    // Selecting row 0 first makes the next press a change of selection, so the buttons are worked
    // out with the fish count just saved.
    Row(0)->button()->Press();
    bed->button()->Press();
    EXPECT_EQ(shop->previewItem->sprite, bed->sprite);
    EXPECT_TRUE(bed->highlightObject->activeSelf());
    EXPECT_FALSE(Row(0)->highlightObject->activeSelf());
    EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), 0) << "a locked bed is not put in use";
    EXPECT_EQ(BuyShown(), short_ == 0);
    EXPECT_TRUE(FishShown());
  }

  shop->getItButton->Press();
  // The exact price was held, so 0 is left. Buying also puts the bed in use without another press
  // on its row.
  EXPECT_EQ(Prefs::SAVE_FISH(), 0);
  EXPECT_TRUE(Prefs::GET_UNLOCK_ITEM(bed->id));
  EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), bed->id);
  EXPECT_FALSE(bed->fishObject->activeSelf());
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(FishShown());
}

TEST_F(PopupShopTest, AnEventBedIsNeverSoldAndOnceUnlockedIsSelectableLikeAnyOther) {
  // With this many fish a hidden buy button cannot be blamed on the price; it is the event flag
  // that hides it.
  Prefs::SAVE_FISH(1000);
  Open("Game");
  ShopItem* bed = FirstEvent();
  bed->button()->Press();
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(FishShown());
  EXPECT_TRUE(bed->eventObject->activeSelf());
  EXPECT_FALSE(bed->fishObject->activeSelf());
  EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), 0);

  Prefs::SET_UNLOCK_ITEM(bed->id);  // a reward gave it
  // Going to row 0 and back selects the event bed afresh after the unlock, and this time the press
  // puts it in use.
  Row(0)->button()->Press();
  bed->button()->Press();
  EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), bed->id);
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(FishShown());
  EXPECT_EQ(Prefs::SAVE_FISH(), 1000);
}

TEST_F(PopupShopTest, TheFishAdPaysTwoFishWhenTheyLandAndCanBringUpTheBuyButton) {
  Open("Game");
  ShopItem* bed = FirstSold();
  // The player is short by exactly one ad's payment, so a single ad must bring the count to the
  // full price and the buy button into view.
  Prefs::SAVE_FISH(bed->price - PopupShop::kFishForAd);
  bed->button()->Press();
  ASSERT_FALSE(BuyShown());
  shop->buyFishButton->Press();
  ASSERT_NE(Screen(), nullptr) << "the rewarded ad is up";
  EXPECT_EQ(Prefs::SAVE_FISH(), bed->price - PopupShop::kFishForAd) << "nothing before the ad";
  // Finishing the ad only starts the payment. The count is read after the flight, when the fish
  // have been added.
  WatchAll();
  Advance(3.0);  // the fish fly to the counter on unscaled time
  EXPECT_EQ(Prefs::SAVE_FISH(), bed->price);
  EXPECT_TRUE(BuyShown());
}

TEST_F(PopupShopTest, ClosingInTheHousePlacesTheBedInUseAndOnTheHomeScreenOnlyHides) {
  struct Case {
    const char* scene;
    int shownAfter;  // the bed object showing once the shop has closed
  };
  for (const Case& c : {Case{"Game", 1}, Case{"Home", 0}}) {
    SCOPED_TRACE(c.scene);
    Prefs::SAVE_CURRENT_BED_ITEM(0);
    Prefs::SET_UNLOCK_ITEM(1);
    Open(c.scene);
    // Places bed 0 first, so that a change to bed 1 after closing can only come from the close.
    data->SetBed();
    Row(1)->button()->Press();
    EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), 1);
    EXPECT_EQ(ShownBed(), 0) << "the house changes only when the shop closes";
    shop->closeButton->Press();
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_EQ(ShownBed(), c.shownAfter);
    Destroy(ads->gameObject());  // the next scene brings its own ad layer
    ManagerAds::ins = nullptr;
    Step();
    // Open assigns hud only for "Game". Left set, it would send the "Home" pass through the
    // previous scene's HUD.
    hud = nullptr;
  }
}

}  // namespace
}  // namespace hc::test
