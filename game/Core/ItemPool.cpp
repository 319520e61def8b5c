/*
 * Registers the auto-return switch and its delay under their scene file names.
 */
#include "game/Core/ItemPool.h"

#include "engine/data/Fields.h"

namespace hc {

void ItemPool::Describe(Fields<ItemPool>& f) {
  f.Add("AutoReturnToPool", &ItemPool::AutoReturnToPool)
      .Add("AutoReturnTime", &ItemPool::AutoReturnTime);
}

}  // namespace hc
