/*
 * Holds one bed's data and shows it as a shop row. Init copies the table entry, reads the saved
 * unlock state and wires the click, which is passed to the owner's callback; afterwards the owner
 * drives the row through Highlight and Unlock.
 */
#include "game/Components/UI/ShopItem.h"

#include "engine/data/Fields.h"
#include "game/Utils/Prefs.h"

namespace hc {

Button* ShopItem::button() {
  if (!button_) button_ = GetComponent<Button>();
  return button_.Get();
}

void ShopItem::Init(const ItemData& itemData, std::function<void(ShopItem*)> onClickAction) {
  id = itemData.itemID;
  price = itemData.price;
  eventItem = itemData.eventItem;
  sprite = itemData.sprite;
  ShowLocked(!Prefs::GET_UNLOCK_ITEM(id));
  if (Text* t = fishPrice.Get()) t->SetText(std::to_string(price));
  if (Image* i = image.Get()) i->sprite = sprite;
  onClick_ = std::move(onClickAction);
  // The listener is added once and calls whatever onClick_ holds, so a repeated Init replaces the
  // callback without making one click fire twice.
  if (Button* b = button(); b && !wired_) {
    wired_ = true;
    b->onClick.Add([this] {
      if (onClick_) onClick_(this);
    });
  }
}

void ShopItem::Highlight(bool highlight) {
  if (GameObject* g = highlightObject.Get()) g->SetActive(highlight);
}

void ShopItem::Unlock() { ShowLocked(false); }

// Reads eventItem, so Init must copy that first. A locked event bed shows the event mark, another
// locked bed the fish price, and an owned bed neither.
void ShopItem::ShowLocked(bool locked) {
  if (GameObject* g = eventObject.Get()) g->SetActive(eventItem && locked);
  if (GameObject* g = fishObject.Get()) g->SetActive(!eventItem && locked);
}

void ShopItem::Describe(Fields<ShopItem>& f) {
  f.Add("highlightObject", &ShopItem::highlightObject)
      .Add("fishObject", &ShopItem::fishObject)
      .Add("fishPrice", &ShopItem::fishPrice)
      .Add("image", &ShopItem::image)
      .Add("eventObject", &ShopItem::eventObject);
}

}  // namespace hc
