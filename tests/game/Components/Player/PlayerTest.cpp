// The cat's walk, gravity and jump, and its attack with a special item.
#include <map>

#include "CatFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/Components/GameManager.h"
#include "game/Components/Player/ScreenTransition.h"
#include "game/Core/ItemPoolManager.h"
#include "game/Core/SoundManager.h"
#include "game/Core/SoundNames.h"

namespace hc::test {
namespace {

using PlayerTest = CatTest;

// Metres a second the cat covers over half a second of steady input.
TEST_F(PlayerTest, WalksRelativeToTheViewAtTheSpeedTheInputAsks) {
  struct Case {
    const char* what;
    float pitch;       // degrees, positive up
    float vertical;    // the keyboard's axis, 0 for none
    Vector2 stick;     // the finger on the stick, pixels from its centre (0 for none)
    Vector3 velocity;  // metres a second
  };
  const Case cases[] = {
      {"level, forward key", 0, 1, {0, 0}, {0, 0, 2}},
      {"looking 60 degrees down walks at half speed", -60, 1, {0, 0}, {0, 0, 1}},
      {"half a stick walks at half speed", 0, 0, {50, 0}, {1, 0, 0}},
      {"the keyboard overrides the stick", 0, 1, {100, 0}, {0, 0, 2}},
  };
  const Vector2 centre(200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform()->SetPosition({0, 0.01f, 0});
    Settle();
    Face(0, c.pitch);
    if (c.stick != Vector2(0)) {
      Down(2, centre);
      Move(2, centre + c.stick);
    }
    if (c.vertical != 0) InputDevice::SetAxis("Vertical", c.vertical);
    Step();
    const Vector3 from = player->transform()->position();
    Advance(0.5);
    const Vector3 moved = (player->transform()->position() - from) / 0.5f;
    EXPECT_NEAR(moved.x, c.velocity.x, 0.03f);
    EXPECT_NEAR(moved.z, c.velocity.z, 0.03f);
    EXPECT_TRUE(player->isWalking);
    InputDevice::ClearAxis("Vertical");
    if (c.stick != Vector2(0)) Up(2, centre + c.stick);
    Advance(0.5);
    EXPECT_FALSE(player->isWalking);
  }
}

TEST_F(PlayerTest, JumpsOnlyFromTheGroundAndRisesNineTenthsOfAMetre) {
  const float ground = player->transform()->position().y;
  ASSERT_TRUE(player->groundedPlayer);
  InputDevice::PressKey(KeyCode::Space);
  Step();
  InputDevice::ReleaseKey(KeyCode::Space);
  // Gravity of the frame came before the take-off: 4.2 m/s up as the frame ends.
  EXPECT_NEAR(player->playerVelocity.y, std::sqrt(9.81f * 1.8f), 1e-4f);
  float apex = ground;
  for (int i = 0; i < 30; ++i) {
    Step();
    // Pressed in the air: nothing, however often.
    if (i == 5) player->Jump();
    apex = std::max(apex, player->transform()->position().y);
  }
  EXPECT_NEAR(apex - ground, 0.9f, 0.05f);
  Advance(1);
  EXPECT_NEAR(player->transform()->position().y, ground, 0.01f);
}

TEST_F(PlayerTest, HangsInPlaceWhileControlIsOff) {
  player->transform()->SetPosition({0, 1, 0});
  player->CanControl(false);
  InputDevice::SetAxis("Vertical", 1);
  Advance(1);
  EXPECT_EQ(player->transform()->position(), Vector3(0, 1, 0));
  player->CanControl(true);
  Advance(1);
  EXPECT_LT(player->transform()->position().y, 0.1f);
  InputDevice::ClearAxis("Vertical");
}

// A hit freezes the cat facing Doduze; the fall gives control back 3 s later in real time, even
// under a paused game, with the view reset.
TEST_F(PlayerTest, TheFallEndsOnRealTime) {
  GameObject* cover = GameObject::Create("Transition");
  cover->SetActive(false);
  auto* transition = cover->AddComponent<ScreenTransition>();
  transition->cover = cover->AddComponent<Image>();
  player->transitionAnimator = transition;
  auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
  game->doduze = GameObject::Create("Doduze");
  game->doduze->transform()->SetPosition(view->position() + Vector3(-3, 0, 0));  // level, west
  player->BeAttacked();
  EXPECT_FALSE(player->CanControl());
  EXPECT_NEAR(Vec3::Distance(view->forward(), {-1, 0, 0}), 0.f, 0.02f);
  Face(70, 30);
  player->DealDmg();
  Time::timeScale = 0;
  Advance(1.2);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_GT(transition->cover->color.a, 0.5f);
  Advance(1.7);
  EXPECT_FALSE(player->CanControl());
  Advance(0.2);
  EXPECT_TRUE(player->CanControl());
  EXPECT_EQ(view->localRotation(), Quat::identity);
  EXPECT_FALSE(cover->activeSelf());
  Time::timeScale = 1;
}

// The cannon fires seven pooled ducks 0.2 s apart and is put away 1.5 s after the attack; an
// attack in between is ignored entirely.
TEST_F(PlayerTest, TheCannonFiresSevenDucksAndIsPutAwayWhileAttacksWait) {
  auto* pool = GameObject::Create("Ducks")->AddComponent<ItemPoolManager>();
  GameObject* duck = GameObject::Create("Duck");
  duck->SetActive(false);
  duck->AddComponent<BoxCollider>(Vector3(0.1f));
  duck->AddComponent<Rigidbody>();
  pool->TemplatePool(duck->AddComponent<ItemPool>());
  player->duckPool = pool;
  Transform* muzzle = GameObject::Create("Muzzle")->transform();
  muzzle->SetPosition({0, 1, 0});
  player->spawnPos = muzzle;
  GameObject* cannon = GameObject::Create("Cannon");
  cannon->SetActive(false);
  player->cannonObject = cannon;

  player->EquipSpecialItem(SpecialType::Cannon, true);
  EXPECT_TRUE(cannon->activeSelf());
  auto ducks = [&] { return pool->transform()->childCount(); };
  player->Attack();
  EXPECT_TRUE(player->cooldown);
  EXPECT_EQ(ducks(), 1);
  Advance(0.21);
  EXPECT_EQ(ducks(), 2);
  Advance(0.3);
  player->Attack();  // in the cooldown: no second blast
  Advance(0.8);
  EXPECT_EQ(ducks(), 7);
  EXPECT_TRUE(cannon->activeSelf());
  Advance(0.25);
  EXPECT_FALSE(cannon->activeSelf());
  EXPECT_FALSE(player->usingSpecialItem);
  EXPECT_FALSE(player->cooldown);
  EXPECT_EQ(ducks(), 7);
}

// Every special item but the cannon is put away 2 s of game time after its one attack.
TEST_F(PlayerTest, HotSauceTheBeeHiveAndTheTaserArePutAwayTwoSecondsAfterTheAttack) {
  for (SpecialType type : {SpecialType::Gas, SpecialType::Beehive, SpecialType::GunElectric}) {
    SCOPED_TRACE(static_cast<int>(type));
    GameObject* item = GameObject::Create("Item");
    item->SetActive(false);
    player->gasObject = player->beehiveObject = player->gunObject = item;
    player->EquipSpecialItem(type, true);
    player->Attack();
    Advance(1.95);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_TRUE(player->cooldown);
    Advance(0.1);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(player->usingSpecialItem);
    EXPECT_FALSE(player->cooldown);
  }
}

// The idle meow (every 5 to 29 s) stays quiet while the cat has no control.
TEST_F(PlayerTest, TheIdleMeowPlaysOnlyWhileTheCatIsUnderControl) {
  SoundManager* sound = SoundManager::Instance();
  sound->default_audio_source_fx = GameObject::Create("fx")->AddComponent<AudioSource>();
  sound->audioClips.clear();
  for (int i = 1; i <= 4; ++i)
    sound->audioClips.push_back(AudioClip::Create(SoundNames::MeowIdlePrefix + std::to_string(i),
                                                  std::vector<float>(800, 0.25f), 1, 8000));
  AudioSource* fx = sound->defaultAudioSourceFx();
  player->CanControl(false);
  Advance(35);
  EXPECT_EQ(fx->clip, nullptr);
  player->CanControl(true);
  Advance(35);
  ASSERT_NE(fx->clip, nullptr);
  EXPECT_EQ(fx->clip->name().rfind(SoundNames::MeowIdlePrefix, 0), 0u);
}

// Each key and gamepad button presses its HUD button exactly as a tap on it would: only while the
// button is shown and enabled and nothing drawn over it takes the touch.
TEST_F(PlayerTest, EachKeyPressesItsHudButtonOnlyWhenATapWouldReachIt) {
  // Without the hold's aim, which would show and hide Interact and Grab itself each frame, the
  // buttons stay as each case sets them.
  player->holdObject = nullptr;
  auto hudButton = [&](const char* name, Vector2 at) {
    return MakeImage(name, RectOf(ui), at, {120, 120})->gameObject()->AddComponent<Button>();
  };
  player->attackButton = hudButton("AttackButton", {800, 100});
  player->jumpButton = hudButton("JumpButton", {950, 100});
  // A popup over the whole HUD, drawn after the buttons.
  GameObject* cover = MakeImage("Popup", RectOf(ui), {0, 0}, {1280, 720})->gameObject();
  cover->SetActive(false);
  const struct {
    const char* what;
    KeyCode key;
    Button* button;
  } bindings[] = {
      {"E", KeyCode::E, ui->InteractButton.Get()},
      {"gamepad 2", KeyCode::JoystickButton2, ui->InteractButton.Get()},
      {"G", KeyCode::G, ui->GrabButton.Get()},
      {"gamepad 1", KeyCode::JoystickButton1, ui->GrabButton.Get()},
      {"F", KeyCode::F, player->attackButton.Get()},
      {"gamepad 3", KeyCode::JoystickButton3, player->attackButton.Get()},
      {"gamepad 0", KeyCode::JoystickButton0, player->jumpButton.Get()},
  };
  enum class State { Shown, Hidden, Disabled, Covered };
  std::map<Button*, int> presses;
  for (const auto& b : bindings) {
    Button* button = b.button;
    if (!presses.count(button)) button->onClick.Add([&presses, button] { ++presses[button]; });
    presses[button] = 0;
  }
  for (const auto& b : bindings)
    for (State state : {State::Shown, State::Hidden, State::Disabled, State::Covered}) {
      SCOPED_TRACE(std::string(b.what) + " " + std::to_string(static_cast<int>(state)));
      b.button->gameObject()->SetActive(state != State::Hidden);
      b.button->SetInteractable(state != State::Disabled);
      cover->SetActive(state == State::Covered);
      presses[b.button] = 0;
      InputDevice::PressKey(b.key);
      Step();
      InputDevice::ReleaseKey(b.key);
      Step();
      EXPECT_EQ(presses[b.button], state == State::Shown ? 1 : 0);
      b.button->gameObject()->SetActive(false);
      b.button->SetInteractable(true);
    }
}

}  // namespace
}  // namespace hc::test
