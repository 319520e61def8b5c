// Doduze in the real house: what she picks to do, the overlaps of her anger, chase and halts, the
// cat out of her reach, her reactions to special items, and her blow reaching the cat; then the
// cat's doings that anger her.
#include "EngineFixture.h"
#include "ReturningPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/GameComponents.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

// The hall, where she and the cat meet on open floor.
const Vector3 kHerSpot{4.0f, 0.f, 6.0f};
const Vector3 kNearHer{5.6f, 0.f, 6.0f};

class DoduzeTest : public EngineTest {
 protected:
  void SetUp() override {
    ReturningPlayer{}.Save();
    EnterHouse();
    game = GameManager::Instance();
    cat = game->player.Get();
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(game->doduze.Get(), nullptr);
    game->doduze->transform()->SetPosition(kHerSpot);
    game->doduze->SetActive(true);
    her = game->doduze->GetComponent<Doduze>();
    ASSERT_NE(her, nullptr);
    agent = her->agent.Get();
    anim = her->animator.Get();
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(anim, nullptr);
    PutCat(kNearHer);
    Step();
  }

  void PutCat(const Vector3& at) {
    CharacterController* cc = cat->controller.Get();
    cc->SetEnabled(false);
    cat->transform()->SetPosition(at);
    cc->SetEnabled(true);
  }

  // An object by its path from a root object, inactive ones included.
  static GameObject* At(const std::string& path) {
    const size_t slash = path.find('/', 1);
    const std::string root =
        path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (g->name != root) continue;
      if (slash == std::string::npos) return g;
      if (Transform* t = g->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }

  bool WeaponShown() const {
    for (const Ref<GameObject>& w : her->weapons)
      if (w->activeSelf()) return true;
    return false;
  }

  const Vector3& WalkTo(const char* station) {
    static Vector3 p;
    p = At(std::string("/Stations/") + station + "/WalkTo")->transform()->position();
    return p;
  }

  GameManager* game = nullptr;
  Player* cat = nullptr;
  Doduze* her = nullptr;
  NavMeshAgent* agent = nullptr;
  Animator* anim = nullptr;
};

// The first draw of an activity picks a walk below 80 and a chore from 80 on, the second draw
// which station: replayed from the same seed, the draws say where she must be heading.
TEST_F(DoduzeTest, WandersOrGoesToTheStationTheSeededDrawsPick) {
  const char* stations[] = {"TV", "Kitchen", "Cat Bowl", "Fish Tank"};
  bool walked = false, choreSeen = false;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    const int draw = Random::Range(0, 100);
    const int station = Random::Range(0, 4);
    Random::InitState(seed);
    agent->isStopped = true;
    her->RandomActions();
    EXPECT_FALSE(agent->isStopped);
    EXPECT_EQ(agent->destination(), her->targetPos);
    bool atAStation = false;
    for (const char* s : stations) atAStation |= her->targetPos == WalkTo(s);
    if (draw < Doduze::kWanderPercent) {
      walked = true;
      EXPECT_FALSE(atAStation);
      EXPECT_LE(Vec3::Distance(her->targetPos, kHerSpot), 2 * her->range);
    } else {
      choreSeen = true;
      EXPECT_EQ(her->targetPos, WalkTo(stations[station]));
    }
  }
  EXPECT_TRUE(walked);
  EXPECT_TRUE(choreSeen);
}

// At the TV she takes the chore's pose, switches the TV on once (not at every loop of the clip),
// finishes after 10 s, lets "Work" go 3 s later and sets off again 3 s after that.
TEST_F(DoduzeTest, WatchesTheTvThenFinishesTheChoreInTwoSteps) {
  game->doduze->transform()->SetPosition(WalkTo("TV") + Vector3(0.5f, 0, 0));
  Step();
  her->GoToTV();
  agent->isStopped = false;
  ASSERT_TRUE(AdvanceUntil([&] { return anim->GetBool("Work"); }, 15));
  const Transform* work = At("/Stations/TV/Work")->transform();
  EXPECT_LT(Vec3::Distance(her->transform()->position(), work->position()), 0.05f);
  EXPECT_FLOAT_EQ(anim->GetFloat("WorkIndex"), 0.38f);
  EXPECT_TRUE(agent->isStopped);
  Advance(9.8);
  EXPECT_TRUE(game->isTiviActive);
  EXPECT_TRUE(anim->GetBool("Work"));
  Advance(0.3);
  EXPECT_EQ(anim->currentStateName(), "WorkFinish");
  Advance(3);
  EXPECT_FALSE(anim->GetBool("Work"));
  EXPECT_TRUE(agent->isStopped);
  Advance(3);
  EXPECT_FALSE(agent->isStopped);
  EXPECT_TRUE(game->isTiviActive);
}

// Anger while she chases, or a second time during the gesture, starts nothing new.
TEST_F(DoduzeTest, AngerDuringTheGestureOrTheChaseChangesNothing) {
  her->Angry();
  EXPECT_TRUE(her->beingAngry);
  const Coroutine gesture = her->corWait;
  Advance(0.5);
  her->Angry();
  EXPECT_EQ(her->corWait, gesture);
  Advance(1.1);
  ASSERT_TRUE(her->chasingPlayer);
  EXPECT_FALSE(her->beingAngry);
  EXPECT_TRUE(WeaponShown());
  EXPECT_FLOAT_EQ(agent->speed, her->angrySpeed);
  const Coroutine chase = her->corChasingPlayer;
  her->Angry();
  EXPECT_FALSE(her->beingAngry);
  EXPECT_EQ(her->corWait, gesture);
  EXPECT_EQ(her->corChasingPlayer, chase);
  EXPECT_TRUE(chase.IsRunning());
}

// Halted during the gesture she does not chase, and a later anger takes again.
TEST_F(DoduzeTest, HaltedDuringTheGestureSheDoesNotChaseAndCanBeAngeredAgain) {
  her->Angry();
  Advance(0.5);
  her->StopAction();
  Advance(2);
  EXPECT_FALSE(her->chasingPlayer);
  EXPECT_FALSE(WeaponShown());
  her->Angry();
  EXPECT_TRUE(her->beingAngry);
  Advance(1.6);
  EXPECT_TRUE(her->chasingPlayer);
}

// Halted during a chase she stays "chasing": anger is ignored, and once sent off again she strikes
// the cat at the end of her next walk, however far away it is.
TEST_F(DoduzeTest, HaltedDuringAChaseSheStrikesTheCatAtHerNextArrival) {
  her->Angry();
  Advance(1.6);
  ASSERT_TRUE(her->chasingPlayer);
  her->StopAction();
  EXPECT_TRUE(agent->isStopped);
  EXPECT_TRUE(her->chasingPlayer);
  her->Angry();
  EXPECT_FALSE(her->beingAngry);
  PutCat({8.0f, 0.f, 2.0f});  // away in the kitchen
  Advance(2);
  EXPECT_TRUE(cat->CanControl());
  Random::InitState(3);
  her->RandomActions();
  ASSERT_TRUE(AdvanceUntil([&] { return !her->chasingPlayer; }, 30));
  EXPECT_FALSE(cat->CanControl());
  EXPECT_GT(Vec3::Distance(cat->transform()->position(), her->transform()->position()), 2.f);
  Advance(1.6);
  EXPECT_FLOAT_EQ(agent->speed, her->speed);
  EXPECT_FALSE(WeaponShown());
}

// With the cat on a ledge far from any floor she can walk, she slows to a halt within 1 s and
// looks again 3 s later: the cat still up there calms her; back on the floor, she chases on.
TEST_F(DoduzeTest, TheCatOutOfReachHaltsHerThenCalmsHerOrTheChaseGoesOn) {
  struct Case {
    const char* what;
    bool comesDown;
  };
  // A plain collider: the navigation mesh does not take it in.
  GameObject* ledge = GameObject::Create("Ledge");
  ledge->transform()->SetPosition({40.f, 3.f, 40.f});
  ledge->AddComponent<BoxCollider>(Vector3(2, 0.2f, 2));
  for (const Case c : {Case{"stays up", false}, Case{"comes down", true}}) {
    SCOPED_TRACE(c.what);
    PutCat({40.f, 3.2f, 40.f});
    Advance(1);
    NavMeshPath path;
    ASSERT_FALSE(NavMesh::CalculatePath(her->transform()->position(), cat->transform()->position(),
                                        Doduze::kWalkAreaMask, path));
    her->Angry();
    Advance(1.5 + 1.05);
    ASSERT_TRUE(her->chasingPlayer);
    EXPECT_NEAR(agent->speed, 0.f, 1e-4f);
    if (c.comesDown) PutCat(kNearHer + Vector3(0, 0, 1.f));
    Advance(2.f);
    if (c.comesDown) {
      EXPECT_TRUE(her->chasingPlayer);
      EXPECT_FLOAT_EQ(agent->speed, her->angrySpeed);
      EXPECT_TRUE(WeaponShown());
    } else {
      EXPECT_FALSE(her->chasingPlayer);
      EXPECT_FLOAT_EQ(agent->speed, her->speed);
      EXPECT_FALSE(WeaponShown());
      EXPECT_FALSE(agent->isStopped);
    }
    her->StopAction();
    her->chasingPlayer = false;
    her->transform()->SetPosition(kHerSpot);
    agent->speed = her->speed;
  }
}

// Each special item plays its effect and reaction for 5 s, then after 0.5 s she is angry; the
// cannon plays none and keeps the reaction of the hit before it.
TEST_F(DoduzeTest, SpecialItemsPickTheirReactionAndTheCannonKeepsThePreviousOne) {
  struct Case {
    SpecialType type;
    ParticleSystem* effect;
    float index;
  };
  const Case cases[] = {{SpecialType::Beehive, her->beeEffect.Get(), 4.f},
                        {SpecialType::Gas, her->fireEffect.Get(), 5.f},
                        {SpecialType::GunElectric, her->lightningEffect.Get(), 6.f},
                        {SpecialType::Cannon, nullptr, 6.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    her->ReactSpecialObject(c.type);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FLOAT_EQ(anim->GetFloat("HitReactionBlendTree_Index"), c.index);
    for (ParticleSystem* p :
         {her->beeEffect.Get(), her->fireEffect.Get(), her->lightningEffect.Get()})
      EXPECT_EQ(p->isPlaying(), p == c.effect);
    Step();
    EXPECT_EQ(anim->currentStateName(), "HitReaction");
    Advance(4.9);
    EXPECT_FALSE(her->beingAngry);
    Advance(0.2);
    if (c.effect) {
      EXPECT_FALSE(c.effect->isEmitting());
    }
    Advance(0.5);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_TRUE(her->beingAngry);
  }
}

// Her blow: within 1 m of the cat she turns to it, freezes it and strikes; the clip's event
// reaches the cat's fall through the scene's wiring; 1.5 s later she is calm at her own speed.
TEST_F(DoduzeTest, TheBlowFreezesTheCatAndItsEventMakesTheCatFall) {
  GameObject* transition = At("/Screen Transition");
  ASSERT_NE(transition, nullptr);
  her->Angry();
  ASSERT_TRUE(AdvanceUntil([&] { return !cat->CanControl(); }, 8));
  EXPECT_FALSE(her->chasingPlayer);
  Vector3 toCat = cat->transform()->position() - her->transform()->position();
  toCat.y = 0;
  EXPECT_GT(Vec3::Dot(Vec3::Normalized(toCat), her->transform()->forward()), 0.99f);
  Step(2);
  EXPECT_EQ(anim->currentStateName(), "Attack");
  EXPECT_FALSE(transition->activeSelf());
  Advance(1.2);  // the event at 0.6 s, then the fall's 0.5 s
  EXPECT_TRUE(transition->activeSelf());
  Advance(0.3);
  EXPECT_FLOAT_EQ(agent->speed, her->speed);
  EXPECT_FALSE(WeaponShown());
  EXPECT_FALSE(her->chasingPlayer);
}

// The cat's side: a paw push within 1 m angers her, a special item's shot makes her recoil, and a
// throw passing within 3 m angers her without touching her.
TEST_F(DoduzeTest, ThePawPushTheSpecialShotAndANearThrowReachHer) {
  // The aiming ray leaves the main camera: it is turned to her waist.
  auto faceHer = [&] {
    Transform* eye = Camera::main()->transform();
    const Vector3 aim = her->transform()->position() + Vector3(0, 0.6f, 0) - eye->position();
    eye->SetRotation(Quat::LookRotation(aim, Vec3::up));
    Physics::SyncTransforms();
  };
  her->StopAction();
  Step();
  // Two metres from her middle the push falls short of her body.
  PutCat(her->transform()->position() + Vector3(2.0f, 0, 0));
  Step();
  faceHer();
  cat->Attack();
  EXPECT_FALSE(her->beingAngry);
  PutCat(her->transform()->position() + Vector3(0.9f, 0, 0));
  Step();
  faceHer();
  cat->Attack();
  EXPECT_TRUE(her->beingAngry);

  her->StopAction();
  faceHer();
  cat->EquipSpecialItem(SpecialType::Beehive, true);
  cat->Attack();
  EXPECT_TRUE(her->beeEffect->isPlaying());
  EXPECT_TRUE(agent->isStopped);

  her->StopAction();
  her->beeEffect->Stop(true);
  PutCat(kNearHer + Vector3(1.0f, 0, 0));
  Step();
  LoadableObject* thrown = nullptr;
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>())
    if (lo->gameObject()->name == "Book 01") thrown = lo;
  ASSERT_NE(thrown, nullptr);
  // 4.3 m from her the throw passes her by; 2.9 m angers her.
  thrown->transform()->SetPosition(her->transform()->position() + Vector3(4.0f, 1.5f, 0));
  thrown->Drop({0, 1, 0});
  EXPECT_FALSE(her->beingAngry);
  thrown->transform()->SetPosition(her->transform()->position() + Vector3(2.5f, 1.5f, 0));
  thrown->Drop({0, 1, 0});
  EXPECT_TRUE(her->beingAngry);
}

// A plain hit: a second later she looks towards the side the cat is on, 1 on her right, 2 on her
// left or behind, 0 in front.
TEST_F(DoduzeTest, AfterAHitSheLooksToTheSideOfTheCat) {
  her->StopAction();
  Step();
  const struct {
    const char* what;
    float right, ahead;  // metres from her, along her right and her forward
    int index;
  } cases[] = {
      {"in front", 0.f, 1.5f, 0},
      {"right and a little behind", 1.5f, -0.3f, 1},
      {"left and a little behind", -1.5f, -0.3f, 2},
      {"behind, a touch to her left", -0.2f, -1.5f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Transform* t = her->transform();
    PutCat(t->position() + t->right() * c.right + t->forward() * c.ahead);
    anim->SetInteger("LookBlendTree_Index", -1);
    her->Hit();
    Advance(1.1);
    EXPECT_EQ(anim->GetInteger("LookBlendTree_Index"), c.index);
  }
}

}  // namespace
}  // namespace hc::test
