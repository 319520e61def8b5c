#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace hc {

class Camera;

// A place a developer's camera stands to look at a part of the house (`housecat --view Kitchen`):
// the object's name is the viewpoint's name, its world pose the camera's (looking along +Z).
class Viewpoint final : public Component {
 public:
  // The viewpoint of this name in the loaded scenes, inactive ones too; null when there is none.
  static Viewpoint* Find(std::string_view name);
  // The names of every viewpoint in the loaded scenes, in hierarchy order.
  static std::vector<std::string> Names();

  // Puts the camera's object at this viewpoint, wherever the camera hangs in the hierarchy.
  void Place(Camera& camera) const;
};

}  // namespace hc
