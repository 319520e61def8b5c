#pragma once

#include <string>

#include "engine/data/FieldsFwd.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Quest/QuestType.h"

namespace hc {

// One quest, main or side, as the quest lists hold it (by value).
struct QuestData {
  // The fields data files set (see the definition).
  static void Describe(Fields<QuestData>& f);

  int QuestID = 0;            // equals its position in its list: the texts are found by it
  std::string content;        // kept with the record, not shown (the shown text is localized)
  int target = 0;             // units to count; 0: the first report completes the quest
  bool randomTarget = false;  // side quests: the target is drawn when the lines are built
  int minTarget = 0;          // bounds of the drawn target, both inclusive
  int maxTarget = 0;
  int xp = 0;
  // The objects the quest is about: the hint markers' mask and the reporters' filter. None (1)
  // means no particular objects; an empty record has no bit at all.
  // Several kinds are written as a list of names (["Vase", "Plate"]).
  ObjectType highLightType = static_cast<ObjectType>(0);
  QuestType questType = QuestType::Other;

  // Whether an object of `type` is one this quest is about.
  bool Fits(ObjectType type) const { return IsWithin(type, Mask(highLightType)); }
  // Whether the quest is about exactly this one kind of object (the keys, the balloons, the chest).
  bool Is(ObjectType type) const { return highLightType == type; }
};

}  // namespace hc
