/*
 * Maps each saved value to a key text and a default, and passes reads and writes straight to
 * PlayerPrefs. Flags go through GetBool and SetBool, and per-id values through a key built from a
 * prefix and the id. Fish, keys, level and XP are written through SetAndNotify, so observers hear
 * of them; the other setters write silently, and code that shows those values has to refresh
 * itself.
 */
#include "game/Utils/Prefs.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/Core/Observer.h"
#include "game/Utils/StringConst.h"

namespace hc {
namespace {

using SC = StringConst;

// Adds no separator, so the prefix must bring its own: "Complete.MiniGame." with id 3 gives
// "Complete.MiniGame.3".
std::string Key(const char* prefix, int id) { return prefix + std::to_string(id); }

// The store is written first so that an observer reading the value back inside its callback gets
// the new one. There is no comparison with the old value: writing the same number again notifies
// again.
void SetAndNotify(const char* key, int value, const char* topic) {
  PlayerPrefs::SetInt(key, value);
  Observer::Instance()->Notify(topic);
}

}  // namespace

// The default goes through the same 1 or 0 form as a stored value, so a missing key yields exactly
// defaultValue. A stored 2 reads as false.
bool Prefs::GetBool(const std::string& key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void Prefs::SetBool(const std::string& key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

int Prefs::SAVE_FISH() { return PlayerPrefs::GetInt(SC::SAVE_FISH, 0); }
void Prefs::SAVE_FISH(int v) { SetAndNotify(SC::SAVE_FISH, v, ObserverKey::FishChange); }
int Prefs::SAVE_KEY() { return PlayerPrefs::GetInt(SC::SAVE_KEY, 0); }
void Prefs::SAVE_KEY(int v) { SetAndNotify(SC::SAVE_KEY, v, ObserverKey::KeyChange); }
// A fresh save starts at level 1, not 0; GameData::GetXPRequired treats anything lower as an
// error.
int Prefs::SAVE_LEVEL() { return PlayerPrefs::GetInt(SC::SAVE_LEVEL, 1); }
void Prefs::SAVE_LEVEL(int v) { SetAndNotify(SC::SAVE_LEVEL, v, ObserverKey::LevelChange); }
int Prefs::SAVE_LEVEL_XP() { return PlayerPrefs::GetInt(SC::SAVE_LEVEL_XP, 0); }
void Prefs::SAVE_LEVEL_XP(int v) { SetAndNotify(SC::SAVE_LEVEL_XP, v, ObserverKey::XPChange); }

int Prefs::CURRENT_MAIN_QUEST() { return PlayerPrefs::GetInt(SC::SAVE_CURRENT_MAIN_QUEST, 0); }
void Prefs::CURRENT_MAIN_QUEST(int v) { PlayerPrefs::SetInt(SC::SAVE_CURRENT_MAIN_QUEST, v); }
int Prefs::MAIN_QUEST_PROCESS() { return PlayerPrefs::GetInt(SC::SAVE_MAIN_QUEST_PROCESS, 0); }
void Prefs::MAIN_QUEST_PROCESS(int v) { PlayerPrefs::SetInt(SC::SAVE_MAIN_QUEST_PROCESS, v); }
int Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS() {
  return PlayerPrefs::GetInt(SC::SAVE_SIDE_QUEST_REWARD_PROCESS, 0);
}
void Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS(int v) {
  PlayerPrefs::SetInt(SC::SAVE_SIDE_QUEST_REWARD_PROCESS, v);
}
// Bed 0 is the default, and it matches GET_UNLOCK_ITEM, which counts item 0 as owned without a
// saved flag.
int Prefs::SAVE_CURRENT_BED_ITEM() { return PlayerPrefs::GetInt(SC::SAVE_CURRENT_BED_ITEM, 0); }
void Prefs::SAVE_CURRENT_BED_ITEM(int v) { PlayerPrefs::SetInt(SC::SAVE_CURRENT_BED_ITEM, v); }
// The default is -1 rather than 0, so a caller can tell a language never stored from a stored 0.
int Prefs::SAVE_LANGUAGE() { return PlayerPrefs::GetInt(SC::SAVE_LANGUAGE, -1); }
void Prefs::SAVE_LANGUAGE(int v) { PlayerPrefs::SetInt(SC::SAVE_LANGUAGE, v); }
std::string Prefs::SAVE_PLAYER_COUNTRY_STRING() {
  return PlayerPrefs::GetString(SC::SAVE_PLAYER_COUNTRY_STRING, "");
}
void Prefs::SAVE_PLAYER_COUNTRY_STRING(const std::string& v) {
  PlayerPrefs::SetString(SC::SAVE_PLAYER_COUNTRY_STRING, v);
}
float Prefs::SAVE_SENSITIVITY() { return PlayerPrefs::GetFloat(SC::SAVE_SENSITIVITY, 0.5f); }
void Prefs::SAVE_SENSITIVITY(float v) { PlayerPrefs::SetFloat(SC::SAVE_SENSITIVITY, v); }
bool Prefs::SAVE_RATE() { return GetBool(SC::SAVE_RATE, false); }
void Prefs::SAVE_RATE(bool v) { SetBool(SC::SAVE_RATE, v); }
bool Prefs::SAVE_COMPLETE_HOME_ALONE_MODE() {
  return GetBool(SC::SAVE_COMPLETE_HOME_ALONE_MODE, false);
}
void Prefs::SAVE_COMPLETE_HOME_ALONE_MODE(bool v) { SetBool(SC::SAVE_COMPLETE_HOME_ALONE_MODE, v); }

// With nothing stored, slot 2 returns 2, so the slots start with different quests. The progress in
// SIDE_QUEST_PROCESS is kept per slot, not per quest, so changing the quest here leaves the old
// progress in place.
int Prefs::CURRENT_SIDE_QUEST(int id) {
  return PlayerPrefs::GetInt(Key(SC::SAVE_CURRENT_SIDE_QUEST_, id), id);
}
void Prefs::SET_CURRENT_SIDE_QUEST(int id, int v) {
  PlayerPrefs::SetInt(Key(SC::SAVE_CURRENT_SIDE_QUEST_, id), v);
}
int Prefs::SIDE_QUEST_PROCESS(int id) {
  return PlayerPrefs::GetInt(Key(SC::SAVE_SIDE_QUEST_PROCESS_, id), 0);
}
void Prefs::SET_SIDE_QUEST_PROCESS(int id, int v) {
  PlayerPrefs::SetInt(Key(SC::SAVE_SIDE_QUEST_PROCESS_, id), v);
}

// SAVE_KEY has no trailing dot, so it is added here: id 4 gives "Key.4", apart from the number
// stored under plain "Key". The flag neither changes that number nor notifies KeyChange.
void Prefs::SET_SAVE_KEY(int keyID) {
  SetBool(std::string(SC::SAVE_KEY) + "." + std::to_string(keyID), true);
}
bool Prefs::GET_SAVE_KEY(int keyID) {
  return GetBool(std::string(SC::SAVE_KEY) + "." + std::to_string(keyID), false);
}
void Prefs::SET_UNLOCK_ITEM(int id) { SetBool(Key(SC::SAVE_UNLOCK_ITEM_, id), true); }
bool Prefs::GET_UNLOCK_ITEM(int id) {
  // Item 0 is answered before the store is read, so a stored value for it has no effect.
  return id == 0 || GetBool(Key(SC::SAVE_UNLOCK_ITEM_, id), false);
}
void Prefs::SET_COMPLETE_MINIGAME(int id) { SetBool(Key(SC::SAVE_COMPLETE_MINIGAME_, id), true); }
bool Prefs::GET_COMPLETE_MINIGAME(int id) {
  return GetBool(Key(SC::SAVE_COMPLETE_MINIGAME_, id), false);
}

}  // namespace hc
