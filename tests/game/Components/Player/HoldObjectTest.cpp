// Aiming, picking up and throwing: what is outlined, which taps throw, and the throw's lift.
#include "CatFixture.h"
#include "engine/render/Camera.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

class HoldObjectTest : public CatTest {
 protected:
  bool Outlined(LoadableObject* lo) { return effect->outlines.Contains(lo->outline); }
  // A vase a metre ahead at eye height, picked up.
  LoadableObject* CarriedVase() {
    LoadableObject* vase = Thing("Vase", ObjectType::Vase, {0, 0.25f, 1}, true);
    vase->RigidBodyComponent()->SetUseGravity(false);
    Step(3);  // the body joins the world at the next physics step
    player->Grab();
    EXPECT_EQ(hold->CurrentLoadableObject.Get(), vase);
    return vase;
  }
};

TEST_F(HoldObjectTest, TheOutlineFollowsTheAimAndTheCatActsOnWhatItAimsAt) {
  LoadableObject* vase = Thing("Vase", ObjectType::Vase, {0, 0.25f, 1});
  LoadableObject* tv = Thing("TV", ObjectType::TV, {1, 0.25f, 0});
  for (auto* lo : {vase, tv}) lo->RigidBodyComponent()->SetUseGravity(false);
  Step(3);
  EXPECT_TRUE(Outlined(vase));
  EXPECT_EQ(player->interactingObject.Get(), vase);
  Face(90, 0);
  Step();
  EXPECT_FALSE(Outlined(vase));
  EXPECT_TRUE(Outlined(tv));
  EXPECT_EQ(player->interactingObject.Get(), tv);
  Face(180, 0);
  Step();
  EXPECT_EQ(effect->outlines.Count(), 0u);
  EXPECT_EQ(player->interactingObject.Get(), nullptr);
  // Out of reach: 2 m.
  vase->transform()->SetPosition({0, 0.25f, -2.3f});
  Step(3);
  EXPECT_EQ(player->interactingObject.Get(), nullptr);
}

TEST_F(HoldObjectTest, WithoutAnOutlineCameraAimingAndCarryingStillWork) {
  Destroy(effect);
  Step();
  ASSERT_EQ(OutlineEffect::Instance(), nullptr);
  LoadableObject* vase = CarriedVase();
  EXPECT_TRUE(hold->Busy);
  player->Grab();
  EXPECT_FALSE(vase->InUse);
}

// Each aimed object shows its own button and leaves the other as it was; only a miss hides both.
TEST_F(HoldObjectTest, TheHudOffersTheAimedObjectsButton) {
  GameObject* grab = ui->GrabButton->gameObject();
  GameObject* interact = ui->InteractButton->gameObject();
  LoadableObject* vase = Thing("Vase", ObjectType::Vase, {0, 0.25f, 1});
  LoadableObject* tv = Thing("TV", ObjectType::TV, {1, 0.25f, 0});
  LoadableObject* chest = Thing("Chest", ObjectType::Chest, {-1, 0.25f, 0});
  for (auto* lo : {vase, tv, chest}) lo->RigidBodyComponent()->SetUseGravity(false);
  Advance(0.1);  // the labels' table loads
  EXPECT_TRUE(grab->activeSelf());
  EXPECT_FALSE(interact->activeSelf());
  Face(90, 0);
  Step();
  EXPECT_TRUE(interact->activeSelf());
  EXPECT_EQ(ui->InteractButtonText->text(), hold->Label(5));
  EXPECT_FALSE(hold->Label(5).empty());
  EXPECT_TRUE(grab->activeSelf());  // still there from the vase
  Face(180, 0);
  Step();
  EXPECT_FALSE(grab->activeSelf());
  EXPECT_FALSE(interact->activeSelf());
  // A chest without keys: outlined, no button; with one, Open.
  Prefs::SAVE_KEY(0);
  Face(-90, 0);
  Step();
  EXPECT_TRUE(Outlined(chest));
  EXPECT_FALSE(interact->activeSelf());
  Face(180, 0);
  Step();
  Prefs::SAVE_KEY(1);
  Face(-90, 0);
  Step();
  EXPECT_TRUE(interact->activeSelf());
  EXPECT_EQ(ui->InteractButtonText->text(), hold->Label(4));
}

// Interact on a letter brings it before the eyes over 0.7 s with control off, then offers "Got it";
// Interact again puts it away and gives the cat back its control.
TEST_F(HoldObjectTest, ALetterGlidesBeforeTheEyesAndOffersGotIt) {
  LoadableObject* letter = Thing("Letter", ObjectType::Letter, {0, 0.25f, 1});
  letter->sizeType = SizeObjectType::Letter;
  letter->RigidBodyComponent()->SetUseGravity(false);
  Advance(0.1);
  ASSERT_EQ(player->interactingObject.Get(), letter);
  player->Interact();
  EXPECT_FALSE(player->CanControl());
  EXPECT_EQ(letter->transform()->localScale(), Vector3(1));
  Advance(0.6);
  EXPECT_FALSE(ui->InteractButton->gameObject()->activeSelf());
  Advance(0.15);
  EXPECT_NEAR(
      Vec3::Distance(letter->transform()->position(), hold->CarryLetterPosition->position()), 0.f,
      1e-3f);
  EXPECT_TRUE(ui->InteractButton->gameObject()->activeSelf());
  EXPECT_EQ(ui->InteractButtonText->text(), letter->gotItText);
  EXPECT_FALSE(letter->gotItText.empty());
  player->Interact();
  EXPECT_TRUE(player->CanControl());
  EXPECT_FALSE(letter->gameObject()->activeSelf());
  EXPECT_FALSE(ui->InteractButton->gameObject()->activeSelf());
}

TEST_F(HoldObjectTest, InteractingWithAFishAddsOneToTheSavedFish) {
  Prefs::SAVE_FISH(4);
  LoadableObject* fish = Thing("Fish", ObjectType::Fish, {0, 0.25f, 1});
  fish->RigidBodyComponent()->SetUseGravity(false);
  Advance(0.1);
  ASSERT_EQ(player->interactingObject.Get(), fish);
  player->Interact();
  EXPECT_FALSE(fish->gameObject()->activeSelf());
  EXPECT_FALSE(Outlined(fish));
  Advance(2);
  EXPECT_EQ(Prefs::SAVE_FISH(), 5);
  EXPECT_EQ(player->interactingObject.Get(), nullptr);
}

// What the HUD offers per kind; the chest's Open only while a key is held, its outline always.
TEST_F(HoldObjectTest, EachKindOffersItsButtonAndLabel) {
  struct Case {
    ObjectType type;
    int keys;
    bool interact;
    const char* label;
    bool grab;
  };
  const Case cases[] = {
      {ObjectType::Vase, 0, false, nullptr, true},
      {ObjectType::Letter, 0, true, "Read Letter", false},
      {ObjectType::TV, 0, true, "Grab", false},
      {ObjectType::CatBed, 0, true, "Sleep", false},
      {ObjectType::WaterFilter, 0, true, "Use Water", false},
      {ObjectType::Cage, 0, true, "Lock Up", false},
      {ObjectType::MiniGame, 0, true, "Play", false},
      {ObjectType::Chest, 1, true, "Open", false},
      {ObjectType::Chest, 0, false, nullptr, false},
      {ObjectType::Key, 0, false, nullptr, false},
      {ObjectType::Balloon, 0, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.type));
    const HoldObject::Offer offer = HoldObject::OfferFor(c.type, c.keys);
    EXPECT_EQ(offer.interact, c.interact);
    EXPECT_EQ(offer.grab, c.grab);
    EXPECT_TRUE(offer.outline);
    if (c.label) {
      EXPECT_EQ(hold->interactString[static_cast<size_t>(offer.label)], c.label);
    }
  }
  Prefs::SAVE_KEY(0);
  LoadableObject* chest = Thing("Chest", ObjectType::Chest, {0, 0.25f, 1});
  chest->RigidBodyComponent()->SetUseGravity(false);
  Step(3);
  EXPECT_TRUE(Outlined(chest));
}

TEST_F(HoldObjectTest, PickingUpShrinksTheObjectAtTheCarryPointAndSlowsTheCat) {
  LoadableObject* vase = CarriedVase();
  EXPECT_TRUE(hold->Busy);
  EXPECT_TRUE(player->HoldingObject);
  EXPECT_TRUE(player->CanControl());
  EXPECT_TRUE(vase->InUse);
  EXPECT_TRUE(vase->RigidBodyComponent()->isKinematic());
  EXPECT_EQ(vase->transform()->parent(), hold->CarryPosition.Get());
  EXPECT_EQ(vase->transform()->localScale(), Vector3(0.5f));
  EXPECT_FLOAT_EQ(player->playerSpeed, hold->CarryMovementSpeed);
  EXPECT_TRUE(Outlined(vase));
  EXPECT_FALSE(stick->usingCustomArea());
  // Held objects are not aimed at; a second Grab throws.
  player->Grab();
  EXPECT_FALSE(hold->Busy);
  EXPECT_FALSE(Outlined(vase));
  EXPECT_FLOAT_EQ(player->playerSpeed, player->originalRunningSpeed());
  EXPECT_TRUE(stick->usingCustomArea());
}

// Grab throws along the view with half of world up added: 26.6 degrees above a level aim.
TEST_F(HoldObjectTest, ThrowsLiftTheAim) {
  const Vector3 d = HoldObject::ThrowDirection({0, 0, 1});
  EXPECT_NEAR(std::atan2(d.y, d.z) * Mathf::Rad2Deg, 26.57f, 0.01f);
  EXPECT_NEAR(Vec3::Magnitude(d), 1.f, 1e-5f);
  EXPECT_EQ(HoldObject::ThrowDirection({0, -0.5f, 0}), Vector3(0));
  CarriedVase();
  player->Grab();
  EXPECT_NEAR(Vec3::Distance(hold->lastThrowDirection(), d), 0.f, 1e-4f);
}

// A release of the primary pointer throws only when it is a plain tap away from the HUD and the
// stick; the end of a look drag or a tap on a button does not.
TEST_F(HoldObjectTest, OnlyAPlainTapThrows) {
  struct Case {
    const char* what;
    Vector2 from, to;
    bool stickHeld;
    bool throws;
  };
  const Case cases[] = {
      {"a tap on a HUD button", {1150, 150}, {1150, 150}, false, false},
      {"a tap while a finger holds the stick", {900, 400}, {900, 400}, true, false},
      {"the end of a look drag", {900, 400}, {960, 400}, false, false},
      {"a plain tap", {900, 400}, {900, 400}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Face(0, 0);
    LoadableObject* vase = CarriedVase();
    ASSERT_TRUE(hold->Busy);
    if (c.stickHeld) Down(3, {200, 200});
    Down(0, c.from);
    if (c.to != c.from) Move(0, c.to);
    Up(0, c.to);
    EXPECT_EQ(!hold->Busy, c.throws);
    if (c.throws) {
      // Towards the tap, right of and above the centre: not straight ahead.
      const Ray ray = Camera::main()->ScreenPointToRay(Vector3(c.to.x, c.to.y, 0));
      EXPECT_GT(Vec3::Dot(hold->lastThrowDirection(), HoldObject::ThrowDirection(ray.direction)),
                0.999f);
    }
    if (c.stickHeld) Up(3, {200, 200});
    if (hold->Busy) player->Grab();
    Destroy(vase->gameObject());
    Step();
  }
}

// A throw reports to the quests it counts for: a Throw quest whose mask holds the object, and a
// Break quest when the object is breakable.
TEST_F(HoldObjectTest, AThrowReportsToTheQuestsItCountsFor) {
  struct Case {
    const char* what;
    QuestType type;
    ObjectType mask;
    int counted;
  };
  const Case cases[] = {
      {"a throw quest for vases", QuestType::Throw, ObjectType::Vase, 1},
      {"a break quest for vases", QuestType::Break, ObjectType::Vase, 1},
      {"a throw quest for books", QuestType::Throw, ObjectType::Book, 0},
      {"a quest of another kind", QuestType::Other, ObjectType::Vase, 0},
  };
  auto* quests = GameObject::Create("Quests")->AddComponent<QuestManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Face(0, 0);
    LoadableObject* vase = CarriedVase();
    quests->currentQuestData = QuestData{};
    quests->currentQuestData.questType = c.type;
    quests->currentQuestData.highLightType = c.mask;
    quests->currentQuestData.target = 5;
    Prefs::MAIN_QUEST_PROCESS(0);
    player->Grab();
    ASSERT_FALSE(hold->Busy);
    EXPECT_EQ(Prefs::MAIN_QUEST_PROCESS(), c.counted);
    Destroy(vase->gameObject());
    Step();
  }
}

// Grab with nothing aimed at picks nothing up and asks for no throw; with a vase aimed at it
// picks it up and shows the hint to tap anywhere.
TEST_F(HoldObjectTest, TheTapAnywhereHintShowsOnlyWhenSomethingWasPickedUp) {
  GameObject* hint = GameObject::Create("TapAnywhere");
  hint->SetActive(false);
  ui->TapAnywhereObject = hint;
  Step();
  ASSERT_EQ(player->interactingObject.Get(), nullptr);
  player->Grab();
  EXPECT_FALSE(hold->Busy);
  EXPECT_FALSE(hint->activeSelf());
  CarriedVase();
  EXPECT_TRUE(hint->activeSelf());
}

// The Grab button left showing from a vase while the view moves on to a cage does not pick the
// cage up: the tap and the key take the same way in.
TEST_F(HoldObjectTest, AGrabButtonLeftFromTheLastObjectPicksUpOnlyWhatItIsOfferedFor) {
  ui->GrabButton->onClick.Add(player, &Player::Grab);
  LoadableObject* vase = Thing("Vase", ObjectType::Vase, {0, 0.25f, 1});
  LoadableObject* cage = Thing("Cage", ObjectType::Cage, {1, 0.25f, 0});
  for (auto* lo : {vase, cage}) lo->RigidBodyComponent()->SetUseGravity(false);
  Step(3);
  ASSERT_EQ(player->interactingObject.Get(), vase);
  Face(90, 0);
  Step();
  ASSERT_EQ(player->interactingObject.Get(), cage);
  ASSERT_TRUE(ui->GrabButton->gameObject()->activeSelf());
  EXPECT_TRUE(ui->GrabButton->Press());
  EXPECT_FALSE(hold->Busy);
  EXPECT_FALSE(cage->InUse);
}

}  // namespace
}  // namespace hc::test
