/*
 * Holds the literal texts under which progress and settings are stored, which Prefs combines with
 * ids where a value exists per id. The text, not the member name, identifies a saved value:
 * changing one makes existing saves read as their defaults.
 */
#pragma once

namespace hc {

// The key texts of every saved value (per-id keys are the prefix followed by the id).
struct StringConst {
  static constexpr const char* SAVE_FISH = "Fish";
  // Used whole for the number of keys and also as a stem: Prefs appends "." and an id for single
  // keys, as in "Key.2".
  static constexpr const char* SAVE_KEY = "Key";
  static constexpr const char* SAVE_LEVEL = "Level";
  static constexpr const char* SAVE_LEVEL_XP = "Level.Xp";
  static constexpr const char* SAVE_CURRENT_MAIN_QUEST = "Current.Main.Quest";
  static constexpr const char* SAVE_MAIN_QUEST_PROCESS = "Main.Quest.Process";
  // The trailing dot is part of the text, because Prefs appends the id directly: slot 1 becomes
  // "Current.Side.Quest.1".
  static constexpr const char* SAVE_CURRENT_SIDE_QUEST_ = "Current.Side.Quest.";
  static constexpr const char* SAVE_SIDE_QUEST_PROCESS_ = "Side.Quest.Process.";
  static constexpr const char* SAVE_SIDE_QUEST_REWARD_PROCESS = "Side.Quest.Reward.Process";
  static constexpr const char* SAVE_COMPLETE_MINIGAME_ = "Complete.MiniGame.";
  static constexpr const char* SAVE_COMPLETE_HOME_ALONE_MODE = "Complete.ZudeRuzev";
  static constexpr const char* SAVE_UNLOCK_ITEM_ = "Save.Unlock.Item.";
  static constexpr const char* SAVE_CURRENT_BED_ITEM = "Current.Bed.Item";
  static constexpr const char* SAVE_RATE = "Rate";
  static constexpr const char* SAVE_LANGUAGE = "Save.Language";
  static constexpr const char* SAVE_PLAYER_COUNTRY_STRING = "Player.Country";
  static constexpr const char* SAVE_SENSITIVITY = "Sensitivity";
  static constexpr const char* SAVE_SOUND_EFFECT_VOLUME = "SFX.Volume";
  static constexpr const char* SAVE_MUSIC_VOLUME = "Music.Volume";
  static constexpr const char* SAVE_VIDEO_VOLUME = "Video.Volume";
  static constexpr const char* SAVE_MUTE_MUSIC = "Mute.Music";
  static constexpr const char* SAVE_MUTE_SOUND_EFFECT = "Mute.SFX";
  static constexpr const char* SAVE_DISABLE_HAPTIC = "Disable.Haptic";
  static constexpr const char* SAVE_INVERT_Y = "Invert.Y";
};

}  // namespace hc
