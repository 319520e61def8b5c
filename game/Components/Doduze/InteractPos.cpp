/*
 * Binds each name to its struct member, so a station can be filled by name; the key strings must
 * keep matching the data.
 */
#include "game/Components/Doduze/InteractPos.h"

#include "engine/data/Fields.h"

namespace hc {

void InteractPos::Describe(Fields<InteractPos>& f) {
  f.Add("transform", &InteractPos::transform)
      .Add("animTransform", &InteractPos::animTransform)
      .Add("animRotation", &InteractPos::animRotation)
      .Add("interactObject", &InteractPos::interactObject)
      .Add("workIndex", &InteractPos::workIndex)
      .Add("workSeconds", &InteractPos::workSeconds);
}

}  // namespace hc
