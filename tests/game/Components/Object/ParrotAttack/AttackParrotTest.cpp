// The attack-parrot duel from its template: the parrot's throws and the feather's flight, the
// cleaner's catch and its box, the health rules and the end cut scenes.
#include "EngineFixture.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/Components/Object/ParrotAttack/AttackParrotMiniGame.h"
#include "game/Components/Object/ParrotAttack/Cleaner.h"
#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/GameComponents.h"

namespace hc::test {
namespace {

class AttackParrotTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    GameObject* root = LoadTemplate("minigames/attack_parrot");
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    duel = root->GetComponent<AttackParrotMiniGame>();
    game = root->GetComponent<MiniGame>();
    parrot = duel->parrotMiniGame.Get();
    cleaner = root->transform()->Find("Cleaner")->GetComponent<Cleaner>();
    ASSERT_TRUE(duel && game && parrot && cleaner);
    feather = parrot->feather.Get()->gameObject();
    Step();
  }
  void TearDown() override {
    for (const auto& e : log.entries())
      if (e.level >= LogLevel::Warning) ADD_FAILURE() << e.message;
  }
  // Plays `seconds` of game time frame by frame, calling `each` after every frame.
  void Run(double seconds, const std::function<void()>& each) {
    for (double t = 0; t < seconds; t += engine().frameInterval()) {
      Step();
      each();
    }
  }
  // The cleaner out of every feather's way (at the top of its box, to the far side).
  void CleanerAside() { cleaner->transform()->SetLocalPosition({0, cleaner->maxY, cleaner->maxZ}); }

  AttackParrotMiniGame* duel = nullptr;
  MiniGame* game = nullptr;
  ParrotMiniGame* parrot = nullptr;
  Cleaner* cleaner = nullptr;
  GameObject* feather = nullptr;
};

TEST_F(AttackParrotTest, PlayWithTimeLimitLeavesTheDuelIdle) {
  const Vector3 at = parrot->transform()->position();
  game->PlayWithTimeLimit();
  Advance(3);
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(cleaner->isPlaying);
  EXPECT_FALSE(feather->activeSelf());
  EXPECT_EQ(parrot->transform()->position(), at);
  EXPECT_EQ(duel->playerHP, 5);
}

// The first throw 0.2 s after the start, then one every 2 s; each feather lands 1.5 s after it
// left, so there is never more than one in the air and each landing costs the cat one point.
TEST_F(AttackParrotTest, OneFeatherAtATimeEachLandingCostsTheCatOnePoint) {
  CleanerAside();
  duel->OnPlayButtonClick();
  double clock = 0;
  std::vector<double> throws, landings;
  bool flying = false;
  int hp = duel->playerHP;
  Run(6.3, [&] {
    clock += engine().frameInterval();
    const bool now = feather->activeSelf();
    if (now && !flying) throws.push_back(clock);
    if (duel->playerHP != hp) {
      EXPECT_EQ(duel->playerHP, hp - 1);
      landings.push_back(clock);
      hp = duel->playerHP;
    }
    flying = now;
  });
  ASSERT_EQ(throws.size(), 4u);
  ASSERT_EQ(landings.size(), 3u);
  for (size_t i = 0; i < throws.size(); ++i) EXPECT_NEAR(throws[i], 0.2 + 2.0 * i, 0.05) << i;
  for (size_t i = 0; i < landings.size(); ++i) EXPECT_NEAR(landings[i] - throws[i], 1.5, 0.05) << i;
  EXPECT_FLOAT_EQ(duel->playerSlider->fillAmount, 2.f / 5);
  EXPECT_EQ(duel->parrotHP, 10);
}

TEST_F(AttackParrotTest, ACaughtFeatherCostsTheParrotAndNotTheCat) {
  duel->OnPlayButtonClick();
  // Straight in the feather's way: where its line to the target crosses the cleaner's plane.
  Step();
  bool placed = false;
  Run(1.8, [&] {
    if (placed || !feather->activeSelf()) return;
    const Vector3 from = feather->transform()->position();
    const Vector3 to = parrot->target->position();
    const Vector3 plane = cleaner->transform()->position();
    const float t = (plane.x - from.x) / (to.x - from.x);
    const Vector3 cross = from + (to - from) * t;
    cleaner->transform()->SetPosition({plane.x, cross.y, cross.z});
    placed = true;
  });
  EXPECT_TRUE(placed);
  EXPECT_EQ(duel->parrotHP, 9);
  EXPECT_EQ(duel->playerHP, 5);
  EXPECT_FLOAT_EQ(duel->parrotSlider->fillAmount, 9.f / 10);
  EXPECT_FALSE(feather->activeSelf());
}

// Held at full stick for long enough to cross the box many times, the cleaner stops at its
// bounds; the keys win over the stick, the stick steers when the keys are idle.
TEST_F(AttackParrotTest, TheCleanerStaysInItsBoxByKeysOrByStick) {
  duel->OnPlayButtonClick();
  Joystick* stick = Joystick::Find("cleaner");
  ASSERT_NE(stick, nullptr);
  struct Case {
    float keyH, keyV;    // keyboard axes
    bool useStick;       // the stick pushed up and left instead
    float wantY, wantZ;  // where the cleaner ends
  };
  const Case cases[] = {
      {1, 1, false, 0.5f, -0.2f},   // right and up: the top, the negative depth
      {-1, -1, false, 0.3f, 0.2f},  // left and down
      {0, 0, true, 0.5f, 0.2f},     // the stick: up and left
  };
  for (const Case& c : cases) {
    if (c.useStick) {
      const Vector2 centre(250, 200);  // inside the stick's area, lower left
      InputDevice::TouchBegin(3, centre);
      Step();
      InputDevice::TouchMove(3, centre + Vector2(-150, 150));
    } else {
      InputDevice::SetAxis("Horizontal", c.keyH);
      InputDevice::SetAxis("Vertical", c.keyV);
    }
    Run(2, [&] {
      const Vector3 p = cleaner->transform()->localPosition();
      ASSERT_GE(p.y, 0.3f - 1e-5f);
      ASSERT_LE(p.y, 0.5f + 1e-5f);
      ASSERT_GE(p.z, -0.2f - 1e-5f);
      ASSERT_LE(p.z, 0.2f + 1e-5f);
      ASSERT_FLOAT_EQ(p.x, 0.f);
    });
    const Vector3 p = cleaner->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.y, c.wantY);
    EXPECT_FLOAT_EQ(p.z, c.wantZ);
    InputDevice::ClearAxis("Horizontal");
    InputDevice::ClearAxis("Vertical");
    if (c.useStick) InputDevice::TouchEnd(3, Vector2(250, 200));
  }
  // With the stick held right, the keys pushing left win.
  const Vector2 centre(250, 200);  // inside the stick's area, lower left
  InputDevice::TouchBegin(3, centre);
  Step();
  InputDevice::TouchMove(3, centre + Vector2(150, 0));
  InputDevice::SetAxis("Horizontal", -1);
  Run(2, [] {});
  EXPECT_FLOAT_EQ(cleaner->transform()->localPosition().z, 0.2f);
}

// Ten catches: the parrot goes, its cut scene plays, and the duel is decided for good: a feather
// still due counts for nobody.
TEST_F(AttackParrotTest, TenCatchesBeatTheParrotAndPlayItsEndCutScene) {
  duel->OnPlayButtonClick();
  for (int i = 0; i < 9; ++i) duel->OnHitParrot();
  EXPECT_TRUE(parrot->gameObject()->activeSelf());
  duel->OnHitParrot();
  EXPECT_TRUE(duel->isWin);
  EXPECT_FALSE(game->isPlaying);
  EXPECT_FALSE(parrot->gameObject()->activeSelf());
  EXPECT_TRUE(duel->cutScenePlayerWin->activeSelf());
  EXPECT_EQ(duel->cutScenePlayerWinPD->state(), PlayState::Playing);
  duel->OnHitPlayer();
  EXPECT_EQ(duel->playerHP, 5);
}

}  // namespace
}  // namespace hc::test
