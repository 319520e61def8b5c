/*
 * Checks the game's saved values from both sides: what the typed getters and setters return, and
 * what ends up in the raw store under each key. The getters and setters share one name, with an
 * argument to write and without one to read, so many checks write through one side and read
 * through the other. Later tests feed out-of-range saves to the code that uses them as indexes,
 * and the last one checks how seconds are written as clock text.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/Core/Observer.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"
#include "game/Utils/StringConst.h"
#include "game/Utils/Utils.h"

namespace hc::test {
namespace {

// Adds nothing to EngineTest. The defaults test needs an empty store when it starts, since other
// tests in this suite write the same keys.
class PrefsTest : public EngineTest {};

TEST_F(PrefsTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(Prefs::SAVE_FISH(), 0);
  EXPECT_EQ(Prefs::SAVE_KEY(), 0);
  EXPECT_EQ(Prefs::SAVE_LEVEL(), 1);
  EXPECT_EQ(Prefs::SAVE_LEVEL_XP(), 0);
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 0);
  for (int slot = 0; slot < 3; ++slot) {
    // With nothing stored, each slot falls back to its own index, so the three slots start at 0, 1
    // and 2 and not all at 0.
    EXPECT_EQ(Prefs::CURRENT_SIDE_QUEST(slot), slot);
    EXPECT_EQ(Prefs::SIDE_QUEST_PROCESS(slot), 0);
  }
  EXPECT_EQ(Prefs::SAVE_LANGUAGE(), -1);
  EXPECT_FLOAT_EQ(Prefs::SAVE_SENSITIVITY(), 0.5f);
  EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), 0);
  EXPECT_EQ(Prefs::SAVE_PLAYER_COUNTRY_STRING(), "");
  EXPECT_TRUE(Prefs::GET_UNLOCK_ITEM(0));
  EXPECT_FALSE(Prefs::GET_UNLOCK_ITEM(1));
  EXPECT_FALSE(Prefs::SAVE_RATE());
}

struct FishWatcher : MonoBehaviour {
  std::vector<int> seen;
  // Reads the value back from the store and ignores the argument, so each entry shows what was
  // already saved at the moment of the call.
  void OnFish(const std::any&) { seen.push_back(Prefs::SAVE_FISH()); }
};

TEST_F(PrefsTest, NotifyingSettersStoreBeforeTheyNotifyEvenForTheSameValue) {
  auto* w = GameObject::Create("hud")->AddComponent<FishWatcher>();
  Observer::Instance()->AddObserver(ObserverKey::FishChange, {w, &FishWatcher::OnFish});
  Prefs::SAVE_FISH(7);
  Prefs::SAVE_FISH(7);
  Prefs::SAVE_FISH(Prefs::SAVE_FISH() + 2);
  // Notifying before storing would give 0, 7, 7, and skipping unchanged values would give 7, 9.
  // The read inside the third write adds no entry.
  EXPECT_EQ(w->seen, (std::vector<int>{7, 7, 9}));
  EXPECT_EQ(PlayerPrefs::GetInt("Fish"), 9);
}

TEST_F(PrefsTest, KeysAndFlagsUseTheirExactTexts) {
  Prefs::SET_SAVE_KEY(7);
  // The 7 becomes part of the key, not a stored count, so each key has its own entry beside the
  // plain "Key" total.
  EXPECT_TRUE(PlayerPrefs::HasKey("Key.7"));
  EXPECT_EQ(Prefs::SAVE_KEY(), 0);  // picking key 7 up does not change the count
  Prefs::SET_UNLOCK_ITEM(3);
  Prefs::SET_COMPLETE_MINIGAME(2);
  // The slot comes first and goes into the key; the progress, 4, is the value stored.
  Prefs::SET_SIDE_QUEST_PROCESS(1, 4);
  Prefs::SAVE_COMPLETE_HOME_ALONE_MODE(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Save.Unlock.Item.3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Complete.MiniGame.2"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Side.Quest.Process.1"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Complete.ZudeRuzev"), 1);
  // Item 0 is owned whatever the store says; any stored value but 1 reads as false.
  PlayerPrefs::SetInt("Save.Unlock.Item.0", 0);
  PlayerPrefs::SetInt("Rate", 2);
  EXPECT_TRUE(Prefs::GET_UNLOCK_ITEM(0));
  EXPECT_FALSE(Prefs::SAVE_RATE());
}

// The key text of every saved value, as the players' stores hold them: renaming one would lose
// that value from every existing save.
TEST(StringConstTest, EverySavedValueKeepsItsKeyText) {
  const struct {
    const char* field;
    // A text ending in a dot is a prefix: the item, slot or minigame number is appended, as in
    // "Save.Unlock.Item.3".
    const char* key;
  } keys[] = {
      {StringConst::SAVE_FISH, "Fish"},
      {StringConst::SAVE_KEY, "Key"},
      {StringConst::SAVE_LEVEL, "Level"},
      {StringConst::SAVE_LEVEL_XP, "Level.Xp"},
      {StringConst::SAVE_CURRENT_MAIN_QUEST, "Current.Main.Quest"},
      {StringConst::SAVE_MAIN_QUEST_PROCESS, "Main.Quest.Process"},
      {StringConst::SAVE_CURRENT_SIDE_QUEST_, "Current.Side.Quest."},
      {StringConst::SAVE_SIDE_QUEST_PROCESS_, "Side.Quest.Process."},
      {StringConst::SAVE_SIDE_QUEST_REWARD_PROCESS, "Side.Quest.Reward.Process"},
      {StringConst::SAVE_COMPLETE_MINIGAME_, "Complete.MiniGame."},
      {StringConst::SAVE_COMPLETE_HOME_ALONE_MODE, "Complete.ZudeRuzev"},
      {StringConst::SAVE_UNLOCK_ITEM_, "Save.Unlock.Item."},
      {StringConst::SAVE_CURRENT_BED_ITEM, "Current.Bed.Item"},
      {StringConst::SAVE_RATE, "Rate"},
      {StringConst::SAVE_LANGUAGE, "Save.Language"},
      {StringConst::SAVE_PLAYER_COUNTRY_STRING, "Player.Country"},
      {StringConst::SAVE_SENSITIVITY, "Sensitivity"},
      {StringConst::SAVE_SOUND_EFFECT_VOLUME, "SFX.Volume"},
      {StringConst::SAVE_MUSIC_VOLUME, "Music.Volume"},
      {StringConst::SAVE_VIDEO_VOLUME, "Video.Volume"},
      {StringConst::SAVE_MUTE_MUSIC, "Mute.Music"},
      {StringConst::SAVE_MUTE_SOUND_EFFECT, "Mute.SFX"},
      {StringConst::SAVE_DISABLE_HAPTIC, "Disable.Haptic"},
      {StringConst::SAVE_INVERT_Y, "Invert.Y"},
  };
  // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
  for (const auto& k : keys) EXPECT_STREQ(k.field, k.key);
}

TEST_F(PrefsTest, XPRequiredAndBedsStayInBoundsOnBadSaves) {
  auto* data = GameObject::Create("GameData")->AddComponent<GameData>();
  // Levels count from 1, so level 1 reads the first entry and level 5 the last.
  data->_listXPRequired = {10, 20, 30, 40, 50};
  struct Case {
    int level;
    int xp;
    bool logs;
  };
  for (Case c : {Case{1, 10, false}, Case{5, 50, false}, Case{6, 150, false}, Case{40, 150, false},
                 Case{0, 10, true}, Case{-3, 10, true}}) {
    // Without this, the error logged for level 0 would still be counted when level -3 is checked.
    log.Clear();
    Prefs::SAVE_LEVEL(c.level);
    EXPECT_EQ(data->GetXPRequired(), c.xp) << "level " << c.level;
    EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.logs) << "level " << c.level;
  }
  // Level 4 was inside the five-entry list but is past this one, which shows that the 150 fallback
  // depends on the list's length.
  data->_listXPRequired = {10, 20};
  Prefs::SAVE_LEVEL(4);
  EXPECT_EQ(data->GetXPRequired(), 150);

  GameObject* bed0 = GameObject::Create("bed0");
  GameObject* bed1 = GameObject::Create("bed1");
  data->listCatBed = {bed0, bed1};
  Prefs::SAVE_CURRENT_BED_ITEM(1);
  data->SetBed();
  EXPECT_FALSE(bed0->activeSelf());
  EXPECT_TRUE(bed1->activeSelf());
  Prefs::SAVE_CURRENT_BED_ITEM(9);
  data->SetBed();
  // Index 9 is past the two beds, so the first is shown and the one chosen before is hidden.
  EXPECT_TRUE(bed0->activeSelf());
  EXPECT_FALSE(bed1->activeSelf());
  EXPECT_EQ(Prefs::SAVE_CURRENT_BED_ITEM(), 9);  // the save itself is left alone
}

TEST(UtilsTest, TimeTexts) {
  struct Case {
    int sec;
    const char* minute;
    const char* hour;
  };
  for (Case c :
       {Case{0, "00:00", "00:00:00"}, Case{9, "00:09", "00:00:09"}, Case{45, "00:45", "00:00:45"},
        Case{180, "03:00", "00:03:00"}, Case{59, "00:59", "00:00:59"},
        Case{125, "02:05", "00:02:05"}, Case{600, "10:00", "00:10:00"},
        Case{720, "12:00", "00:12:00"}, Case{6000, "100:00", "01:40:00"},
        Case{3665, "61:05", "01:01:05"}, Case{36000, "600:00", "10:00:00"}}) {
    // Minutes run on past 59: 3665 seconds is 61:05 here, while the hour form splits it into 1
    // hour, 1 minute and 5 seconds.
    EXPECT_EQ(Utils::SecondToMinute(c.sec), c.minute) << c.sec;
    EXPECT_EQ(Utils::SecondToHour(c.sec), c.hour) << c.sec;
  }
}

}  // namespace
}  // namespace hc::test
