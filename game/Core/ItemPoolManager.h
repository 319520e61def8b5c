#pragma once

#include "engine/data/FieldsFwd.h"
#include "game/Core/GenericObjectPool.h"
#include "game/Core/ItemPool.h"

namespace hc {

class ItemPoolManager : public GenericObjectPool<ItemPool> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<ItemPoolManager>& f);
  // An instance of `itemTemplate` (null keeps the scene's template), parented under this manager.
  ItemPool* GetInstance(ItemPool* itemTemplate) {
    TemplatePool(itemTemplate);
    ItemPool* item = GetTemplateInstance();
    if (item) item->transform()->SetParent(transform());
    return item;
  }
};

}  // namespace hc
