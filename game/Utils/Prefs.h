#pragma once

#include <string>

namespace hc {

// Typed accessors for the game's saved progress. Nothing is cached: every read goes to the store.
// Booleans are stored as 1 and 0 and read as true only for 1. The setters of fish, keys, level and
// XP store first and then notify their topic on the event bus.
class Prefs {
 public:
  static int SAVE_FISH();
  static void SAVE_FISH(int value);
  static int SAVE_KEY();
  static void SAVE_KEY(int value);
  static int SAVE_LEVEL();
  static void SAVE_LEVEL(int value);
  static int SAVE_LEVEL_XP();
  static void SAVE_LEVEL_XP(int value);

  static int CURRENT_MAIN_QUEST();
  static void CURRENT_MAIN_QUEST(int value);
  static int MAIN_QUEST_PROCESS();
  static void MAIN_QUEST_PROCESS(int value);
  static int SAVE_SIDE_QUEST_REWARD_PROCESS();
  static void SAVE_SIDE_QUEST_REWARD_PROCESS(int value);
  static int SAVE_CURRENT_BED_ITEM();
  static void SAVE_CURRENT_BED_ITEM(int value);
  static int SAVE_LANGUAGE();
  static void SAVE_LANGUAGE(int value);
  static std::string SAVE_PLAYER_COUNTRY_STRING();
  static void SAVE_PLAYER_COUNTRY_STRING(const std::string& value);
  static float SAVE_SENSITIVITY();
  static void SAVE_SENSITIVITY(float value);
  static bool SAVE_RATE();
  static void SAVE_RATE(bool value);
  static bool SAVE_COMPLETE_HOME_ALONE_MODE();
  static void SAVE_COMPLETE_HOME_ALONE_MODE(bool value);

  // Per slot (0 to 2): the side quest shown there defaults to the slot number itself.
  static int CURRENT_SIDE_QUEST(int id);
  static void SET_CURRENT_SIDE_QUEST(int id, int value);
  static int SIDE_QUEST_PROCESS(int id);
  static void SET_SIDE_QUEST_PROCESS(int id, int value);

  // Flags that are only ever set.
  static void SET_SAVE_KEY(int keyID);
  static bool GET_SAVE_KEY(int keyID);
  static void SET_UNLOCK_ITEM(int id);
  static bool GET_UNLOCK_ITEM(int id);  // item 0 is always owned
  static void SET_COMPLETE_MINIGAME(int id);
  static bool GET_COMPLETE_MINIGAME(int id);

  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetBool(const std::string& key, bool value);
};

}  // namespace hc
