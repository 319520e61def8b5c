#pragma once

#include <filesystem>
#include <vector>

#include "game/Utils/ItemData.h"

namespace hc {

// A design asset: the ordered list of the shop's items, loaded from a JSON file
// {"items": [{"itemID": 0, "price": 0, "eventItem": false, "sprite": "Bed_0"}, ...]}.
struct ItemDataSO {
  std::vector<ItemData> listItemData;

  // A missing or malformed file logs the file and each field that is wrong and gives what could
  // be read: an item with a wrong field is left out, an unreadable file gives an empty list.
  static ItemDataSO Load(const std::filesystem::path& path);
};

}  // namespace hc
