/*
 * Registers the inherited template and pool limit; the key "template" drops the member's
 * underscore.
 */
#include "game/Core/ItemPoolManager.h"

#include "engine/data/Fields.h"

namespace hc {

void ItemPoolManager::Describe(Fields<ItemPoolManager>& f) {
  f.Add("template", &ItemPoolManager::template_)
      .Add("maxItemInPool", &ItemPoolManager::maxItemInPool);
}

}  // namespace hc
