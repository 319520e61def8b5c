// The props with the cat that uses them: keys shown from main position 8 and collected by the cat
// alone, counted when their icon lands; chests that only open with a key, whichever way Interact
// comes; balloons the paw pops within 2 m; fish that keep 0.1 m from the tank's faces.
#include "CatFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/Balloon.h"
#include "game/Components/Object/Chest.h"
#include "game/Components/Object/FishTank.h"
#include "game/Components/Object/Key.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/FlyMoney.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class PropsTest : public CatTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    CatTest::SetUp();
    // The HUD's flying key and its counter.
    RectTransform* root = RectTransform::Create("FlyMoney", ui->GetComponent<RectTransform>());
    auto* fly = root->gameObject()->AddComponent<FlyMoney>();
    RectTransform* icon = RectTransform::Create("Key", root);
    icon->gameObject()->SetActive(false);
    fly->key = icon;
    ui->flyMoney = fly;
    ui->flykeyTarget = MakeRect("KeyCounter", root, {100, 650}, {40, 40})->transform();
  }

  // A key from the house's template, `ahead` metres before the cat on the floor.
  Key* PlaceKey(int id, float ahead) {
    GameObject* g = LoadTemplate("props/key");
    g->transform()->SetPosition({0, 0.1f, ahead});
    Key* key = g->GetComponent<Key>();
    key->keyID = id;
    key->collectFromMainQuest = 0;
    return key;
  }
};

TEST_F(PropsTest, NoKeyShowsBeforeMainPositionEightNorOnceCollected) {
  struct Case {
    int position;
    bool collected;
    bool shown;
  };
  for (const Case& c : {Case{0, false, false}, Case{7, false, false}, Case{8, false, true},
                        Case{17, false, true}, Case{17, true, false}}) {
    SCOPED_TRACE(c.position);
    Prefs::CURRENT_MAIN_QUEST(c.position);
    if (c.collected) Prefs::SET_SAVE_KEY(3);
    Key* key = PlaceKey(3, 5.f);
    Step();
    EXPECT_EQ(key->gameObject()->activeSelf(), c.shown);
    Object::DestroyImmediate(key->gameObject());
  }
}

// A key hidden at the start of a visit below position 8 comes out once the chain passes 7.
TEST_F(PropsTest, AHiddenKeyComesOutWhenTheChainPassesPositionSeven) {
  Prefs::CURRENT_MAIN_QUEST(7);
  auto* quests = GameObject::Create("Quests")->AddComponent<QuestManager>();
  quests->mainQuest = GameObject::Create("Card")->AddComponent<UIMainQuest>();
  Key* key = PlaceKey(0, 5.f);
  Step();
  ASSERT_FALSE(key->gameObject()->activeSelf());
  Prefs::CURRENT_MAIN_QUEST(8);
  quests->mainQuest->OnNextMainQuest.Invoke();
  EXPECT_TRUE(key->gameObject()->activeSelf());
}

// Something else in the trigger leaves the key; the cat takes it, and the count (and the saved
// flag) change only when the flying key lands a second later.
TEST_F(PropsTest, OnlyTheCatCollectsAKeyAndItCountsWhenItLands) {
  Prefs::CURRENT_MAIN_QUEST(17);
  Prefs::SAVE_KEY(0);
  Key* key = PlaceKey(2, 0.6f);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 0.1f, 1.5f});
  ball->AddComponent<SphereCollider>(0.05f);
  ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Step(3);
  ball->transform()->SetPosition({0, 0.1f, 0.6f});
  Step(5);
  EXPECT_TRUE(key->gameObject()->activeSelf()) << "only the \"Player\" layer collects";

  InputDevice::SetAxis("Vertical", 1.f);
  for (int i = 0; i < 40 && key->gameObject()->activeSelf(); ++i) Step();
  InputDevice::SetAxis("Vertical", 0.f);
  ASSERT_FALSE(key->gameObject()->activeSelf());
  EXPECT_EQ(Prefs::SAVE_KEY(), 0) << "the key is still in the air";
  EXPECT_FALSE(Prefs::GET_SAVE_KEY(2));
  Advance(1.2);
  EXPECT_EQ(Prefs::SAVE_KEY(), 1);
  EXPECT_TRUE(Prefs::GET_SAVE_KEY(2));
}

// Without a key no way of pressing Interact opens a chest: the keyboard, the gamepad, or the
// HUD's button left showing from the TV before the view came to the chest.
TEST_F(PropsTest, AChestStaysShutWithoutAKeyWhicheverWayInteractComes) {
  GameObject* chestObject = LoadTemplate("props/chest");
  chestObject->transform()->SetPosition({0, 0.f, 1.2f});
  auto* chest = chestObject->GetComponent<Chest>();
  LoadableObject* tv = Thing("TV", ObjectType::TV, {1, 0.25f, 0});
  tv->RigidBodyComponent()->SetUseGravity(false);
  ui->InteractButton->onClick.Add(player, &Player::Interact);
  Face(0, -8);
  Advance(0.1);
  ASSERT_EQ(player->interactingObject->gameObject(), chestObject);

  Prefs::SAVE_KEY(0);
  const auto reaim = [&] {
    Face(90, 0);
    Step();
    Face(0, -8);
    Step();
  };
  const auto refused = [&](const char* path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Prefs::SAVE_KEY(), 0);
    EXPECT_FALSE(chest->isOpening());
  };
  for (KeyCode key : {KeyCode::E, KeyCode::JoystickButton2}) {
    InputDevice::PressKey(key);
    Step();
    InputDevice::ReleaseKey(key);
    refused(key == KeyCode::E ? "keyboard" : "gamepad");
    reaim();
  }
  // The TV's button stays up as the view moves on to the chest.
  Face(90, 0);
  Step();
  ASSERT_TRUE(ui->InteractButton->gameObject()->activeSelf());
  Face(0, -8);
  Step();
  ASSERT_EQ(player->interactingObject->gameObject(), chestObject);
  ASSERT_TRUE(ui->InteractButton->gameObject()->activeSelf());
  EXPECT_TRUE(ui->InteractButton->Press());
  refused("a stale button");

  // With one key it opens, once: pressing again while the lid swings takes nothing more.
  Prefs::SAVE_KEY(1);
  reaim();
  player->Interact();
  EXPECT_TRUE(chest->isOpening());
  EXPECT_EQ(Prefs::SAVE_KEY(), 0);
  Prefs::SAVE_KEY(1);
  reaim();
  player->Interact();
  EXPECT_EQ(Prefs::SAVE_KEY(), 1);
}

// The paw reaches a balloon 2 m down the view: it bursts, shows only its burst for a second, then
// goes. One a little further stays whole.
TEST_F(PropsTest, ThePawPopsABalloonWithinTwoMetres) {
  for (float ahead : {1.8f, 2.3f}) {
    SCOPED_TRACE(ahead);
    GameObject* g = LoadTemplate("props/balloon");
    g->transform()->SetPosition({0, 0.22f, ahead + 0.11f});  // the near side `ahead` from the eye
    auto* balloon = g->GetComponent<Balloon>();
    Step(3);
    player->Attack();
    Step();
    const bool pops = ahead <= HoldObject::kGrabRange;
    EXPECT_EQ(balloon->broken(), pops);
    EXPECT_EQ(g->GetComponent<MeshRenderer>()->enabled(), !pops);
    if (pops) {
      ASSERT_NE(balloon->breakEffect.Get(), nullptr);
      EXPECT_TRUE(balloon->breakEffect->IsAlive());
      Advance(0.9);
      EXPECT_TRUE(g->activeSelf());
      Advance(0.2);
    }
    EXPECT_EQ(g->activeSelf(), !pops);
    Object::DestroyImmediate(g);
    Step();
  }
}

// Every point a fish aims at keeps 0.1 m from each face of the tank's box (measured from the
// tank's position, box scaled as the house's is), and the points fill the space inside.
TEST_F(PropsTest, AFishNeverAimsCloserThanATenthToTheTanksFaces) {
  GameObject* tankObject = GameObject::Create("Tank");
  tankObject->transform()->SetPosition({3, 1, 2});
  tankObject->transform()->SetLocalScale({1.1f, 0.55f, 0.4f});
  tankObject->AddComponent<BoxCollider>(Vector3(1.f));
  GameObject* fish = GameObject::Create("Fish");
  fish->transform()->SetPosition({3, 1, 2});
  auto* tank = tankObject->AddComponent<FishTank>();
  tank->listFish.emplace_back(fish->transform());
  const Vector3 limit = Vector3(0.55f, 0.275f, 0.2f) - Vector3(FishTank::kFaceMargin);
  Vector3 widest(0);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 off = tank->RandomPoint() - tankObject->transform()->position();
    for (int a = 0; a < 3; ++a) {
      ASSERT_LE(std::abs(off[a]), limit[a] + 1e-5f) << "axis " << a;
      widest[a] = std::max(widest[a], std::abs(off[a]));
    }
  }
  for (int a = 0; a < 3; ++a) EXPECT_GT(widest[a], 0.95f * limit[a]) << "axis " << a;
  // The fish swims at 0.2 m/s and stays inside as it goes.
  Step();
  for (int i = 0; i < 300; ++i) {
    Advance(0.1);
    const Vector3 off = fish->transform()->position() - tankObject->transform()->position();
    for (int a = 0; a < 3; ++a) ASSERT_LE(std::abs(off[a]), limit[a] + 1e-4f);
  }
  EXPECT_GT(Vec3::Distance(fish->transform()->position(), {3, 1, 2}), 0.f);
}

}  // namespace
}  // namespace hc::test
