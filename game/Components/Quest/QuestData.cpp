/*
 * Registers the nine fields of a quest record by name, so that data files can fill the main and
 * side quest lists without code for each quest.
 */
#include "game/Components/Quest/QuestData.h"

#include "engine/data/Fields.h"

namespace hc {

void QuestData::Describe(Fields<QuestData>& f) {
  f.Add("QuestID", &QuestData::QuestID)
      .Add("content", &QuestData::content)
      .Add("target", &QuestData::target)
      .Add("randomTarget", &QuestData::randomTarget)
      .Add("minTarget", &QuestData::minTarget)
      .Add("maxTarget", &QuestData::maxTarget)
      .Add("xp", &QuestData::xp)
      .Add("highLightType", &QuestData::highLightType)
      .Add("questType", &QuestData::questType);
}

}  // namespace hc
