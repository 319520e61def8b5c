#pragma once

#include <filesystem>
#include <vector>

#include "game/Utils/ItemData.h"

namespace hc {

// A design asset: the ordered list of the shop's items, loaded from a JSON file
// {"items": [{"itemID": 0, "price": 0, "eventItem": false, "sprite": "Bed_0"}, ...]}.
struct ItemDataSO {
  std::vector<ItemData> listItemData;

  // A missing or malformed file logs the file and the field that is wrong and gives what could be
  // read (nothing for an unreadable file).
  static ItemDataSO Load(const std::filesystem::path& path);
};

}  // namespace hc
