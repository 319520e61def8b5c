/*
 * Holds the clip names that play requests use, as constants for calling code and as one array for
 * loading. Nineteen constants are complete names and two are prefixes that stand for two and four
 * clips, which gives the array its 25 entries. The array spells the names out again instead of
 * using the constants, so the two lists must be changed together.
 */
#pragma once

#include <array>
#include <string_view>

namespace hc {

// Every clip the game plays, by the name it is played with (each file in assets/sounds is named
// after its clip).
struct SoundNames {
  // A new clip needs a constant here, an entry in All and a higher array size. Too small a size
  // does not compile; too large a one leaves empty names at the end.
  static constexpr const char* TapButton = "SFX_TapButton";
  static constexpr const char* MusicHome = "BGM_Chapter1_CoolCat";
  static constexpr const char* MusicHouse = "BGM_Chapter1_SneakyCat";
  // Lower case, unlike the two tracks above. SoundManager compares names exactly, so the case must
  // stay as it is.
  static constexpr const char* MusicNight = "bgm_chapter2";
  // The zero belongs to the prefix: adding 2 gives "Angry_Female_02". The prefix alone is not in
  // All.
  static constexpr const char* AngryFemalePrefix = "Angry_Female_0";  // + 1 or 2
  // No zero here: adding 4 gives "SFX_CatMeowIdle4".
  static constexpr const char* MeowIdlePrefix = "SFX_CatMeowIdle";    // + 1 to 4
  static constexpr const char* CatJump = "Cat_Jump_01";
  static constexpr const char* CatSwoosh = "SFX_CatAttackSwoosh2";
  static constexpr const char* FlameFire = "Skill_FlameFire";
  static constexpr const char* ElectricFire = "SFX_Skill_ElectricFire";
  static constexpr const char* CannonShot = "cannon_shot";
  static constexpr const char* CatMeowDead = "SFX_CatMeowDead";
  static constexpr const char* GlassBreak = "SFX_GlassBreak3";
  static constexpr const char* BalloonPop = "etfx_pop_balloon";
  static constexpr const char* BowlingHit = "bowling_hit";
  // For both robbers the fall sound ends in 1 and the hit sound in 2.
  static constexpr const char* RobberFatFall = "robber_fat_grunt_1";
  static constexpr const char* RobberSlimFall = "robber_slim_grunt_1";
  static constexpr const char* RobberFatHit = "robber_fat_grunt_2";
  static constexpr const char* RobberSlimHit = "robber_slim_grunt_2";
  // The name does not make it loop; the caller must pass isLoop as true to SoundManager.
  static constexpr const char* RobberScream = "robber_scream_loop";
  static constexpr const char* CatScale = "SFX_CatScale";

  // The whole catalogue, as the scene loads it into the sound manager.
  static constexpr std::array<std::string_view, 25> All = {"SFX_TapButton",
                                                           "BGM_Chapter1_CoolCat",
                                                           "BGM_Chapter1_SneakyCat",
                                                           "bgm_chapter2",
                                                           "Angry_Female_01",
                                                           "Angry_Female_02",
                                                           "SFX_CatMeowIdle1",
                                                           "SFX_CatMeowIdle2",
                                                           "SFX_CatMeowIdle3",
                                                           "SFX_CatMeowIdle4",
                                                           "Cat_Jump_01",
                                                           "SFX_CatAttackSwoosh2",
                                                           "Skill_FlameFire",
                                                           "SFX_Skill_ElectricFire",
                                                           "cannon_shot",
                                                           "SFX_CatMeowDead",
                                                           "SFX_GlassBreak3",
                                                           "etfx_pop_balloon",
                                                           "bowling_hit",
                                                           "robber_fat_grunt_1",
                                                           "robber_slim_grunt_1",
                                                           "robber_fat_grunt_2",
                                                           "robber_slim_grunt_2",
                                                           "robber_scream_loop",
                                                           "SFX_CatScale"};
};

}  // namespace hc
