// The Zude Ruzev night in the real house: the night's countdown and score, the burglars served in
// list order, carrying, dropping and fetching again, their falls, hits, chase, blow and arrival
// rule, a thief with nothing left, the arrow trail and its pool, and the chapter's start.
#include <functional>

#include "NightFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/GameManager.h"
#include "game/Components/House/Ambience.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/SceneDataPass.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/ItemPool.h"
#include "game/Core/ItemPoolManager.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// The night's preset on the timer canvas; items go out in list order, thief 1 first; every item
// through the door is one unit on the score, and the thief is handed the next free item.
TEST_F(ThievesTest, ServesItemsInListOrderAndCountsEachDelivery) {
  ASSERT_GE(thieves->listStuff.size(), 7u);
  StartNight();
  MiniGameCanvasTimer* timer = night->timer.Get();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->gameObject()->activeInHierarchy());
  EXPECT_EQ(timer->title->text(), "ZudeRuzev");
  EXPECT_EQ(timer->timerText->text(), "03:00");
  EXPECT_EQ(night->targetCount, 5);
  Advance(1.0);
  EXPECT_EQ(timer->timerText->text(), "02:59");
  EXPECT_EQ(fat->targetStuff.Get(), item(0));
  EXPECT_EQ(slim->targetStuff.Get(), item(1));
  for (int i = 0; i < static_cast<int>(thieves->listStuff.size()); ++i)
    EXPECT_EQ(item(i)->IsTargeted, i < 2) << i;
  EXPECT_TRUE(fat->isFat);
  EXPECT_FALSE(slim->isFat);

  WalkLastSteps(fat, item(0)->transform()->position(), [&] { return Carrying(fat); });
  EXPECT_EQ(item(0)->transform()->parent(), fat->grabPos.Get());
  EXPECT_FALSE(item(0)->collider->enabled());
  WalkLastSteps(fat, fat->startPos, [&] { return item(0)->IsStealed; });
  Thief* first = fat;
  Stuff* gone = item(0);
  EXPECT_FALSE(gone->gameObject()->activeSelf());
  EXPECT_EQ(timer->scoreText->text(), "1/5");
  EXPECT_EQ(first->targetStuff.Get(), item(2));
  EXPECT_TRUE(first->IsMovingToStuff);
  EXPECT_FALSE(first->animator->GetBool("Grab"));
}

// Left alone, the two burglars walk their crossing routes through the house without holding each
// other up: three items are out within 40 s of game time.
TEST_F(ThievesTest, LeftAloneTheBurglarsCarryItemsOutOneAfterAnother) {
  StartNight();
  ASSERT_TRUE(AdvanceUntil([&] { return night->currentCount >= 3; }, 40))
      << night->currentCount << " items out";
  int stolen = 0;
  for (const Ref<Stuff>& s : thieves->listStuff) stolen += s->IsStealed;
  EXPECT_EQ(stolen, night->currentCount);
  EXPECT_EQ(night->timer->scoreText->text(), std::to_string(night->currentCount) + "/5");
}

// Hit on the way out, the thief lets go: the item falls where it is, stays reserved for that
// thief (the next thief to be served passes it over), and the thief walks to where it lies.
TEST_F(ThievesTest, ADroppedItemStaysReservedAndIsFetchedWhereItFell) {
  PickUpFirst();
  Stuff* laptop = item(0);
  Advance(1.0);
  fat->Hit(2);
  EXPECT_EQ(laptop->transform()->parent(), laptop->defaultParent.Get());
  EXPECT_FALSE(laptop->rigidBody->isKinematic());
  EXPECT_TRUE(laptop->collider->enabled());
  EXPECT_FALSE(fat->animator->GetBool("Grab"));
  EXPECT_TRUE(fat->IsMovingToStuff);
  EXPECT_TRUE(laptop->IsTargeted);
  thieves->SetTargetThief2();
  EXPECT_EQ(slim->targetStuff.Get(), item(2));
  Advance(1.5);
  const Vector3 fell = laptop->transform()->position();
  EXPECT_LT(fell.y, 0.1f);  // on the floor
  // Pushed 1.5 m off while it stands, the thief has a walk back to the item when it restarts.
  fat->transform()->SetPosition(Vector3(fell.x, 0.f, fell.z + 1.5f));
  Advance(0.6);
  EXPECT_FALSE(fat->navMeshAgent->isStopped);
  EXPECT_LT(Vec3::Distance(fat->targetPos, fell), 0.05f);
  ASSERT_TRUE(AdvanceUntil([&] { return Carrying(fat); }, 10));
  EXPECT_EQ(laptop->transform()->parent(), fat->grabPos.Get());
}

// A household object thrown at a carrying thief does not break on it: the thief drops its item,
// takes the hit, and 2 s later goes after the cat standing 2 m away.
TEST_F(ThievesTest, AThrownObjectThatStrikesAThiefSendsItAfterTheCat) {
  PickUpFirst();
  LoadableObject* vase = nullptr;
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>())
    if (lo->type == ObjectType::Vase) vase = lo;
  ASSERT_NE(vase, nullptr);
  fat->StopAction();  // standing, so the throw's aim holds
  const Vector3 at = fat->transform()->position();
  PutCat(at + Vector3(0, 0, 2.0f));
  vase->transform()->SetPosition(at + Vector3(1.2f, 1.0f, 0));
  vase->Catch();
  Step();
  vase->Drop(Vector3(-1, 0, 0));
  vase->RigidBodyComponent()->SetUseGravity(false);
  ASSERT_TRUE(AdvanceUntil([&] { return fat->chasingPlayer; }, 1.0));
  EXPECT_TRUE(vase->gameObject()->activeSelf());  // not broken on the thief
  EXPECT_FALSE(vase->dropChecking);
  EXPECT_TRUE(fat->IsMovingToStuff);
  EXPECT_EQ(item(0)->transform()->parent(), item(0)->defaultParent.Get());
  Step(2);
  EXPECT_EQ(fat->animator->currentStateName(), "Hit");
  EXPECT_TRUE(fat->navMeshAgent->isStopped);
  Advance(2.1);
  EXPECT_TRUE(fat->chasingPlayer);
  EXPECT_FALSE(fat->navMeshAgent->isStopped);
  EXPECT_FLOAT_EQ(fat->navMeshAgent->speed, fat->chaseSpeed);
}

// A trap's fall holds the thief 6 s with IsFalling up (traps leave it alone meanwhile); it gets
// up, free for the next fall, and walks on.
TEST_F(ThievesTest, AFallenThiefStaysDownSixSecondsBeforeItCanFallAgain) {
  PickUpFirst();
  fat->Fall(6, true);
  Step(2);
  EXPECT_EQ(fat->animator->currentStateName(), "Fall");
  Advance(5.9);
  EXPECT_TRUE(fat->IsFalling);
  EXPECT_TRUE(fat->navMeshAgent->isStopped);
  Advance(0.2);
  EXPECT_FALSE(fat->IsFalling);
  EXPECT_FALSE(fat->navMeshAgent->isStopped);
  fat->Fall(6, false);
  Step(2);
  EXPECT_EQ(fat->animator->currentStateName(), "FallBack");
}

// A thrown object strikes a thief: it chases the cat 2 s later when the cat is within 3 m, and
// gives up at once, back to its item, when the cat is 3 m or more away by then.
TEST_F(ThievesTest, AHitThiefChasesTheCatOnlyWhenItIsWithinThreeMetres) {
  struct Case {
    const char* name;
    float catDistance;
    bool chases;
  };
  for (const Case& c : {Case{"near", 1.8f, true}, Case{"far", 3.5f, false}}) {
    SCOPED_TRACE(c.name);
    night->Stop();
    for (const Ref<Stuff>& s : thieves->listStuff) s->IsTargeted = false;
    StartNight();
    Advance(2.0);
    Vector3 at = fat->transform()->position();
    Vector3 away = at + Vector3(0, 0, 1) * c.catDistance;
    PutCat(away);
    fat->ChasePlayer();
    fat->Hit(2);
    EXPECT_TRUE(fat->angryTag->activeSelf());
    Advance(1.9);
    EXPECT_TRUE(fat->navMeshAgent->isStopped);
    Advance(0.2);
    Step(3);
    EXPECT_EQ(fat->chasingPlayer, c.chases);
    EXPECT_EQ(fat->angryTag->activeSelf(), c.chases);
    if (c.chases) {
      EXPECT_FLOAT_EQ(fat->navMeshAgent->speed, fat->chaseSpeed);
      EXPECT_LT(Flat(fat->targetPos, cat->transform()->position()), 0.3f);
    } else {
      EXPECT_FLOAT_EQ(fat->navMeshAgent->speed, fat->speed);
      EXPECT_LT(Vec3::Distance(fat->targetPos, item(0)->transform()->position()), 0.05f);
    }
  }
}

// Within 0.8 m the chasing thief strikes: the cat freezes, the clip's event brings the cat down
// through the scene's wiring, and 2 s later the thief is back on its way.
TEST_F(ThievesTest, TheBlowWithinReachFreezesTheCatAndItsEventMakesTheCatFall) {
  StartNight();
  Advance(1.0);
  GameObject* transition = Root("Screen Transition");
  ASSERT_NE(transition, nullptr);
  PutCat(fat->transform()->position() + Vector3(0.6f, 0, 0));
  fat->ChasePlayer();
  Step(2);
  EXPECT_FALSE(fat->chasingPlayer);
  EXPECT_FALSE(cat->CanControl());
  EXPECT_TRUE(fat->navMeshAgent->isStopped);
  EXPECT_EQ(fat->animator->currentStateName(), "Attack");
  Advance(1.1);  // the event at 0.5 s, then the fall's 0.5 s
  EXPECT_TRUE(transition->activeSelf());
  Advance(1.0);
  EXPECT_FALSE(fat->navMeshAgent->isStopped);
}

// The arrival rule: a goal higher than the thief is reached within 1.0 m horizontally, a goal at
// its own height (the door) within 0.5 m.
TEST_F(ThievesTest, AHigherGoalIsReachedWithinOneMetreTheDoorWithinHalfAMetre) {
  StartNight();
  Advance(0.5);
  Stuff* laptop = item(0);
  // The laptop held 0.8 m up, 1.4 m ahead of the thief in the open.
  laptop->SetActiveGravity(false);
  const Vector3 from = fat->transform()->position();
  laptop->transform()->SetPosition(from + Vector3(0, 0.8f, 1.4f));
  fat->MoveToTarget();
  float atPickUp = -1;
  ASSERT_TRUE(AdvanceUntil(
      [&] {
        if (Carrying(fat) && atPickUp < 0)
          atPickUp = Flat(fat->transform()->position(), from + Vector3(0, 0, 1.4f));
        return atPickUp >= 0;
      },
      10));
  EXPECT_LE(atPickUp, Thief::kReachAbove);
  EXPECT_GT(atPickUp, Thief::kReachAbove - 0.05f);
  // Carrying it home: the door is reached only within 0.5 m.
  float atDoor = -1;
  ASSERT_TRUE(AdvanceUntil(
      [&] {
        if (laptop->IsStealed && atDoor < 0)
          atDoor = Flat(fat->transform()->position(), fat->startPos);
        return atDoor >= 0;
      },
      20));
  EXPECT_LE(atDoor, Thief::kReach);
  EXPECT_GT(atDoor, Thief::kReach - 0.05f);
}

// With every item stolen or reserved, a thief sent for more stays where it is, out of play: its
// agent and collider off, no arrows.
TEST_F(ThievesTest, AThiefWithNoItemLeftTakesNoFurtherPart) {
  StartNight();
  Advance(0.3);
  for (const Ref<Stuff>& s : thieves->listStuff) s->IsTargeted = true;
  const Vector3 at = fat->transform()->position();
  thieves->SetTargetThief1();
  EXPECT_FALSE(fat->navMeshAgent->enabled());
  EXPECT_FALSE(fat->collider->enabled());
  EXPECT_TRUE(fat->listArrow.empty());
  Advance(3.0);
  EXPECT_LT(Vec3::Distance(fat->transform()->position(), at), 1e-3f);
  EXPECT_FALSE(slim->listArrow.empty());  // the other one goes on
}

// Arrows every 0.3 m along each leg, tagged and layered for the cat's trap ray: a 1 m leg has two
// (0.3 and 0.6 from its start), a leg under 0.6 m none. Re-laying takes them from the pool.
TEST_F(ThievesTest, ArrowsLieEveryThirtyCentimetresAlongALeg) {
  StartNight();
  Advance(0.5);
  fat->StopAction();
  fat->ClearArrows();
  fat->IsMovingToStuff = false;
  fat->IsMovingToDoor = true;
  const Vector3 here{1.5f, 0.f, 3.6f};  // open floor in the living room
  fat->transform()->SetPosition(here);
  Step();
  struct Case {
    float leg;
    std::vector<float> along;
  };
  for (const Case& c : {Case{1.0f, {0.3f, 0.6f}}, Case{0.55f, {}}}) {
    SCOPED_TRACE(c.leg);
    fat->startPos = here + Vector3(c.leg, 0, 0);
    fat->CalculatePath();
    ASSERT_EQ(fat->listArrow.size(), c.along.size());
    for (size_t i = 0; i < c.along.size(); ++i) {
      const Transform* arrow = fat->listArrow[i]->transform();
      EXPECT_NEAR(Flat(arrow->position(), here), c.along[i], 0.02f);
      EXPECT_GT(arrow->forward().x, 0.99f);  // facing the leg's end
      EXPECT_TRUE(arrow->gameObject()->CompareTag("NavigationArrow"));
      EXPECT_EQ(arrow->gameObject()->layer, LayerMask::NameToLayer("Thief"));
    }
  }
}

// The night's stop takes every arrow of both thieves off the floor, back into the pool.
TEST_F(ThievesTest, StoppingTheNightClearsTheArrowsOfBothThieves) {
  StartNight();
  Advance(0.3);
  ASSERT_FALSE(fat->listArrow.empty());
  ASSERT_FALSE(slim->listArrow.empty());
  ItemPoolManager* pool = fat->navPathArrowGen.Get();
  night->Stop();
  EXPECT_TRUE(fat->listArrow.empty());
  EXPECT_TRUE(slim->listArrow.empty());
  for (int i = 0; i < pool->transform()->childCount(); ++i)
    EXPECT_FALSE(pool->transform()->GetChild(i)->gameObject()->activeSelf()) << i;
  EXPECT_LT(Vec3::Distance(fat->transform()->position(), fat->startPos), 1e-3f);
}

class NightChapterTest : public ThievesTest {
 protected:
  bool Chapter2() const override { return true; }
};

// Chapter 2 chosen with a saved position of 0: no opening cut scene, the house dark, Doduze
// hidden and cut scene 9; when it hands back, the task on the banner, the cat free and the night's
// countdown running with the thieves on their way.
TEST_F(NightChapterTest, ChapterTwoPlaysCutSceneNineThenTheNightInTheDark) {
  QuestManager* qm = QuestManager::Instance();
  ASSERT_TRUE(AdvanceUntil([&] { return qm->started; }, 2));
  GameObject* doduze = GameManager::Instance()->doduze.Get();
  EXPECT_FALSE(doduze->activeSelf());
  EXPECT_EQ(qm->cutSceneID, QuestManager::kZudeRuzevCutScene);
  EXPECT_TRUE(qm->listCutScene.at(9)->gameObject()->activeSelf());
  EXPECT_FALSE(qm->listCutScene.at(0)->gameObject()->activeSelf());
  EXPECT_FALSE(cat->CanControl());
  EXPECT_FALSE(night->isPlaying);
  EXPECT_TRUE(Root("Lighting Night")->activeSelf());
  EXPECT_FALSE(Root("Lighting Day")->activeSelf());

  ASSERT_TRUE(AdvanceUntil([&] { return night->isPlaying; }, 12));
  UIManager* ui = UIManager::Instance();
  EXPECT_FALSE(qm->throwThingString.empty());
  EXPECT_EQ(ui->objectiveContent->text(), qm->throwThingString);
  EXPECT_TRUE(cat->CanControl());
  EXPECT_FALSE(doduze->activeSelf());
  EXPECT_EQ(night->timer->timerText->text(), "03:00");
  EXPECT_EQ(fat->targetStuff.Get(), item(0));
  EXPECT_EQ(Prefs::CURRENT_MAIN_QUEST(), 0);
  // The one expected line: the test boots no ad manager.
  const char* expected[] = {"there is no ManagerAds in this scene"};
  for (const auto& e : log.entries()) {
    bool listed = false;
    for (const char* line : expected) listed |= e.message.find(line) != std::string::npos;
    if (!listed) {
      EXPECT_LT(e.level, LogLevel::Warning) << e.message;
    }
  }
}

}  // namespace
}  // namespace hc::test
