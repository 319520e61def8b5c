// The duel in the real house, opened by main position 15: lost once (the start screen comes back
// after 2 s with both bars full), then won by steering the cleaner with the keyboard's axes, each
// feather counting once (the completion is saved and the duel does not come back).
#include "EngineFixture.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Input.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Components/Object/ParrotAttack/AttackParrotMiniGame.h"
#include "game/Components/Object/ParrotAttack/Cleaner.h"
#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class DuelInHouseTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    Prefs::CURRENT_MAIN_QUEST(15);
    ASSERT_EQ(LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json").errors, 0);
    duel = FindObjectOfType<AttackParrotMiniGame>(true);
    ASSERT_NE(duel, nullptr);
    parrot = duel->parrotMiniGame.Get();
    cleaner = duel->transform()->Find("Cleaner")->GetComponent<Cleaner>();
    Advance(3);  // the texts load, the visit starts and takes up quest 15
  }
  void TearDown() override {
    InputDevice::ClearAxis("Horizontal");
    InputDevice::ClearAxis("Vertical");
    // The house loaded on its own has no ad manager (the home screen makes it).
    for (const auto& e : log.entries())
      if (e.level >= LogLevel::Warning &&
          e.message.find("there is no ManagerAds in this scene") == std::string::npos)
        ADD_FAILURE() << e.message;
  }
  bool Open() const { return duel->gameObject()->activeInHierarchy(); }
  bool StartShown() const { return duel->canvasStart->activeInHierarchy(); }
  void PressPlay() {
    Button* play = duel->canvasStart->transform()->Find("Play")->GetComponent<Button>();
    play->onClick.Invoke();
    Step();
  }
  // Frames until `done`, at most `seconds` of game time; `each` runs after every frame.
  bool PlayUntil(
      const std::function<bool()>& done, double seconds,
      const std::function<void()>& each = [] {}) {
    for (double t = 0; t < seconds; t += engine().frameInterval()) {
      if (done()) return true;
      Step();
      each();
    }
    return done();
  }
  // What a player does: steer the cleaner by the keyboard's axes towards where the flying
  // feather will cross its plane (the feather flies straight at the target), or, to lose,
  // to the far corner of its box from there.
  void SteerAtFeather(bool away = false) {
    const Transform* f = parrot->feather.Get();
    Transform* box = cleaner->transform()->parent();
    float wantY = 0.4f, wantZ = 0;
    if (f->gameObject()->activeSelf()) {
      const Vector3 from = box->InverseTransformPoint(f->position());
      const Vector3 to = box->InverseTransformPoint(parrot->target->position());
      const float x = cleaner->transform()->localPosition().x;
      const float t = (x - from.x) / (to.x - from.x);
      wantY = from.y + (to.y - from.y) * t;
      wantZ = from.z + (to.z - from.z) * t;
    }
    if (away) {
      wantY = wantY > 0.4f ? cleaner->minY : cleaner->maxY;
      wantZ = wantZ > 0 ? cleaner->minZ : cleaner->maxZ;
    }
    const Vector3 p = cleaner->transform()->localPosition();
    // Full stick until close, then gently: pushing right moves towards negative depth.
    auto stick = [](float error) { return std::clamp(error * 20.f, -1.f, 1.f); };
    InputDevice::SetAxis("Vertical", stick(wantY - p.y));
    InputDevice::SetAxis("Horizontal", stick(p.z - wantZ));
  }

  AttackParrotMiniGame* duel = nullptr;
  ParrotMiniGame* parrot = nullptr;
  Cleaner* cleaner = nullptr;
};

TEST_F(DuelInHouseTest, LostOnceItReopensWithFullHealthThenAWinIsSavedForGood) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(StartShown());
  Player* cat = FindObjectOfType<Player>();
  EXPECT_FALSE(cat->CanControl());
  PressPlay();
  EXPECT_FALSE(StartShown());
  EXPECT_TRUE(duel->canvasIngame->activeInHierarchy());

  // Out of the way: five feathers get through.
  ASSERT_TRUE(PlayUntil([&] { return duel->playerHP == 0; }, 12, [&] { SteerAtFeather(true); }));
  EXPECT_EQ(duel->parrotHP, 10);
  EXPECT_TRUE(duel->cutSceneParrotWin->activeInHierarchy());
  InputDevice::ClearAxis("Horizontal");
  InputDevice::ClearAxis("Vertical");
  // Its cut scene, the fade back, and 2 s later the duel is there again at its start screen.
  ASSERT_TRUE(PlayUntil([&] { return !Open(); }, 6));
  EXPECT_FALSE(Prefs::GET_COMPLETE_MINIGAME(0));
  ASSERT_TRUE(PlayUntil([&] { return Open(); }, 4));
  EXPECT_TRUE(StartShown());
  EXPECT_FALSE(duel->cutSceneParrotWin->activeSelf());
  EXPECT_EQ(duel->playerHP, 5);
  EXPECT_EQ(duel->parrotHP, 10);
  EXPECT_FLOAT_EQ(duel->playerSlider->fillAmount, 1.f);
  EXPECT_FLOAT_EQ(duel->parrotSlider->fillAmount, 1.f);

  PressPlay();
  // Every feather thrown ends once: caught (one of the parrot's points) or landed (one of the
  // cat's), never both and never twice.
  int throws = 0;
  bool flying = false;
  ASSERT_TRUE(PlayUntil([&] { return duel->parrotHP == 0; }, 40,
                        [&] {
                          SteerAtFeather();
                          const bool now = parrot->feather->gameObject()->activeSelf();
                          if (now && !flying) ++throws;
                          flying = now;
                        }))
      << "the cat has " << duel->playerHP << " left";
  EXPECT_GT(duel->playerHP, 0);
  EXPECT_EQ(throws, AttackParrotMiniGame::defaultParrotHP +
                        (AttackParrotMiniGame::defaultPlayerHP - duel->playerHP));
  EXPECT_FALSE(parrot->gameObject()->activeSelf());
  EXPECT_TRUE(duel->cutScenePlayerWin->activeInHierarchy());
  ASSERT_TRUE(PlayUntil([&] { return !Open(); }, 6));
  EXPECT_TRUE(Prefs::GET_COMPLETE_MINIGAME(0));
  // Back in the house for good: the cat has control and nothing reopens the duel.
  Advance(5);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(cat->CanControl());
  EXPECT_FALSE(QuestManager::Instance()->isPlayingMiniGame);
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 15);
}

}  // namespace
}  // namespace hc::test
