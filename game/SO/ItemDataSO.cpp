/*
 * Reads the shop's item list from JSON, keeping file order and leaving out items that raise
 * errors.
 */
#include "game/SO/ItemDataSO.h"

#include <optional>

#include "engine/data/DataReader.h"

namespace hc {

ItemDataSO ItemDataSO::Load(const std::filesystem::path& path) {
  ItemDataSO so;
  DataReader r = DataReader::ForFile(path);
  const bool read = r.ForEachEntry(path, "items", [&](const Json& item, const std::string& at) {
    // If a check below raises the count, say from 2 to 3, the item is dropped, along with any
    // defaults that replaced its bad fields.
    const int before = r.errors();
    r.CheckKeys(item, at, {"itemID", "price", "eventItem", "sprite"});
    ItemData d;
    d.itemID = r.Integer(item, at, "itemID", true).value_or(0);
    d.price = r.Integer(item, at, "price").value_or(0);
    d.eventItem = r.Boolean(item, at, "eventItem").value_or(false);
    d.sprite = r.String(item, at, "sprite").value_or("");
    if (r.errors() == before) so.listItemData.push_back(std::move(d));
  });
  r.Finish(read ? "the items named are left out" : "the list is empty");
  return so;
}

}  // namespace hc
