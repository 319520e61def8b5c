#pragma once

#include <string>
#include <vector>

#include "engine/data/FieldsFwd.h"
#include "game/Core/GameSingleton.h"

namespace hc {

// The gameplay scene's design table: reward icons, XP per level, the cat beds of the house.
class GameData : public GameSingleton<GameData> {
 public:
  // The fields scene files set (see the definition).
  static void Describe(Fields<GameData>& f);
  std::vector<std::string> listSprite;  // reward icons by RewardType: fish, key, item
  std::vector<int> _listXPRequired;     // XP to finish levels 1 to 5
  std::vector<Ref<GameObject>> listCatBed;

  // XP needed to finish the current level: 150 past level 5, else the table's entry.
  int GetXPRequired() const;
  // Shows the saved cat bed and hides the others.
  void SetBed();

  void Start() override { SetBed(); }
};

}  // namespace hc
