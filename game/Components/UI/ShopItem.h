#pragma once

#include <functional>

#include "engine/core/Core.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Utils/ItemData.h"

namespace hc {

// One row of the shop: a bed's picture with its price tag or its event badge and a selection
// frame. Rows come from the shop's pool, are built once and kept.
class ShopItem : public MonoBehaviour {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<ShopItem>& f);
  Ref<GameObject> highlightObject;
  Ref<GameObject> fishObject;  // the price tag
  Ref<Text> fishPrice;
  Ref<Image> image;
  Ref<GameObject> eventObject;  // the event badge

  int id = 0;
  int price = 0;
  bool eventItem = false;
  std::string sprite;  // the bed's picture, also shown large in the shop's preview

  // Takes the bed's record; the tag or badge shows only while the bed is locked. A click on the
  // row calls onClickAction with it.
  void Init(const ItemData& itemData, std::function<void(ShopItem*)> onClickAction);
  void Highlight(bool highlight);
  // The bed is owned: no price tag, no badge.
  void Unlock();
  // The row's button, found on the row at first use.
  Button* button();

 private:
  // The price tag or event badge of a bed not yet owned.
  void ShowLocked(bool locked);
  Ref<Button> button_;
  std::function<void(ShopItem*)> onClick_;
  bool wired_ = false;
};

}  // namespace hc
