#include "game/SO/ItemDataSO.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hc {

ItemDataSO ItemDataSO::Load(const std::filesystem::path& path) {
  ItemDataSO so;
  std::ifstream in(path);
  if (!in) {
    Log::Error("item list '", path.string(), "' cannot be read; the list is empty");
    return so;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") ||
      !doc["items"].is_array()) {
    Log::Error("item list '", path.string(),
               "' is not a JSON object with an \"items\" array; the list is empty");
    return so;
  }
  int index = 0;
  for (const auto& item : doc["items"]) {
    auto bad = [&](const char* field) {
      Log::Error("item list '", path.string(), "': items[", index, "].", field,
                 " is missing or has the wrong type; the item is skipped");
    };
    if (!item.is_object() || !item.contains("itemID") || !item["itemID"].is_number_integer()) {
      bad("itemID");
    } else if (item.contains("price") && !item["price"].is_number_integer()) {
      bad("price");
    } else {
      ItemData d;
      d.itemID = item["itemID"].get<int>();
      d.price = item.value("price", 0);
      d.eventItem = item.contains("eventItem") && item["eventItem"].is_boolean() &&
                    item["eventItem"].get<bool>();
      d.sprite = item.contains("sprite") && item["sprite"].is_string()
                     ? item["sprite"].get<std::string>()
                     : "";
      so.listItemData.push_back(d);
    }
    ++index;
  }
  return so;
}

}  // namespace hc
