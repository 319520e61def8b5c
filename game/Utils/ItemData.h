#pragma once

#include <string>

namespace hc {

// A shop item (a cat bed): its id is the suffix of its "Save.Unlock.Item." key.
struct ItemData {
  int itemID = 0;
  int price = 0;
  bool eventItem = false;  // never sold for fish, only given as a reward
  std::string sprite;      // the shop icon, by sprite name
};

}  // namespace hc
