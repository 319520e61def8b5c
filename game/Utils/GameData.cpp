/*
 * Answers two questions from the saved progress: how much XP the current level needs and which cat
 * bed is shown. Saved values outside the tables are logged and replaced by a fallback.
 */
#include "game/Utils/GameData.h"

#include "engine/data/Fields.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/StringConst.h"

namespace hc {

// Past level 5 every level needs this much XP.
constexpr int kXPRequiredAfterTable = 150;

int GameData::GetXPRequired() const {
  int level = Prefs::SAVE_LEVEL();
  if (level > 5) return kXPRequiredAfterTable;
  // Levels count from 1 and the table from 0: level 3 reads entry 2, and level 0 or below reads
  // entry 0.
  size_t index = level >= 1 ? static_cast<size_t>(level - 1) : 0;
  if (level < 1)
    Log::Error("saved value '", StringConst::SAVE_LEVEL, "' is ", level,
               ", below 1; using the XP of level 1");
  // Also catches an empty table, where even index 0 has no entry.
  if (index >= _listXPRequired.size()) {
    Log::Error("GameData on '", gameObject()->name, "': the XP table has ", _listXPRequired.size(),
               " entries, none for level ", index + 1, "; using ", kXPRequiredAfterTable);
    return kXPRequiredAfterTable;
  }
  return _listXPRequired[index];
}

void GameData::SetBed() {
  for (auto& bed : listCatBed)
    if (bed) bed->SetActive(false);
  int saved = Prefs::SAVE_CURRENT_BED_ITEM();
  int shown = saved;
  if (saved < 0 || saved >= static_cast<int>(listCatBed.size())) {
    Log::Error("saved value '", StringConst::SAVE_CURRENT_BED_ITEM, "' is ", saved,
               ", not one of the ", listCatBed.size(), " beds; showing bed 0");
    shown = 0;
  }
  // Checked again because bed 0 itself is missing when the list is empty; then nothing is shown.
  if (shown < static_cast<int>(listCatBed.size()) && listCatBed[shown])
    listCatBed[shown]->SetActive(true);
}

void GameData::Describe(Fields<GameData>& f) {
  f.Add("listSprite", &GameData::listSprite)
      .Add("_listXPRequired", &GameData::_listXPRequired)
      .Add("listCatBed", &GameData::listCatBed);
}

}  // namespace hc
