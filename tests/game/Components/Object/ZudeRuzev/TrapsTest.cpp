// The traps of the night and the special weapons in the real house: a trap reacts only unlocked
// and only to a thief on its feet, the car's ride ends before what stands ahead, the cat takes a
// trap (through an ad while it is locked) and lays it on a route arrow, the weapon pickups, and the
// weapon's shot past the arrows.
#include <cmath>

#include "NightFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/AdFill.h"
#include "game/Ads/ManagerAds.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/ZudeRuzev/ZudeRuzevSpecialObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/UI/PopupSpecial.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/ItemPool.h"
#include "game/Core/ItemPoolManager.h"

namespace hc::test {
namespace {

class TrapsTest : public ThievesTest {
 protected:
  void SetUp() override {
    ThievesTest::SetUp();
    ui = UIManager::Instance();
    hold = cat->holdObject.Get();
    ball = Trap("Bowling Ball");
    car = Trap("Toy Car");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(car, nullptr);
    for (const Ref<Stuff>& s : thieves->listStuff) stuffAt.push_back(s->transform()->position());
  }
  void TearDown() override {
    // The house plays the night without a warning but the expected lines.
    for (const auto& e : log.entries()) {
      bool listed = false;
      for (const std::string& line : expected) listed |= e.message.find(line) != std::string::npos;
      if (!listed) {
        EXPECT_LT(e.level, LogLevel::Warning) << e.message;
      }
    }
    ThievesTest::TearDown();
  }

  ZudeRuzevSpecialObject* Trap(const std::string& name) {
    Transform* t = thieves->transform()->Find("Traps/" + name);
    return t ? t->GetComponent<ZudeRuzevSpecialObject>() : nullptr;
  }
  // Turns the cat's view at once to look at `point`.
  void LookAt(const Vector3& point) {
    MouseLookCam* look = cat->mouseLookCam.Get();
    Transform* view = look->camFPS.Get();
    const Vector3 d = point - Camera::main()->transform()->position();
    const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    const float pitch = std::atan2(d.y, std::hypot(d.x, d.z)) * Mathf::Rad2Deg;
    look->rotationX = yaw;
    look->rotationY = pitch;
    view->SetRotation(Quat::Euler(-pitch, yaw, 0));
  }
  // The night stopped and its belongings back where the scene put them, none taken.
  void ResetNight() {
    night->Stop();
    for (size_t i = 0; i < thieves->listStuff.size(); ++i) {
      Stuff* s = thieves->listStuff[i].Get();
      s->IsTargeted = s->IsStealed = false;
      s->gameObject()->SetActive(true);
      s->transform()->SetParent(s->defaultParent.Get(), true);
      s->transform()->SetPosition(stuffAt[i]);
      s->SetActiveGravity(true);
    }
    Step(2);
  }
  // Stands the cat `back` metres from `point` (level with the floor under it) and looks at it.
  void StandBefore(const Vector3& point, const Vector3& from) {
    PutCat(Vector3(from.x, 0.f, from.z));
    Step(3);
    LookAt(point);
    Step(2);
  }
  // The thief stands where it is, its route's arrows left on the floor.
  void Halt(Thief* t) { t->StopAction(); }
  void Unlock(ZudeRuzevSpecialObject* t) { t->IsOwnedByWatchAds(true); }
  // Lays the trap at `at` on the floor, at rest.
  void Lay(ZudeRuzevSpecialObject* t, const Vector3& at, float yaw = 0) {
    t->transform()->SetPosition(at);
    t->transform()->SetRotation(Quat::Euler(0, yaw, 0));
    Rigidbody* body = t->GetComponent<Rigidbody>();
    body->SetVelocity(Vec3::zero);
    body->SetAngularVelocity(Vec3::zero);
    Step(2);
  }
  // Lays the trap on the walking thief's route, 0.5 m ahead of it along its path.
  void InTheWay(ZudeRuzevSpecialObject* t, Thief* thief) {
    ASSERT_TRUE(AdvanceUntil([&] { return thief->navMeshAgent->path().corners.size() >= 2; }, 2));
    const auto& corners = thief->navMeshAgent->path().corners;
    Vector3 from = thief->transform()->position(), at = corners.back();
    float left = 0.5f;
    for (size_t i = 1; i < corners.size(); ++i) {
      const float leg = Flat(from, corners[i]);
      if (leg >= left) {
        at = from + (corners[i] - from) * (left / leg);
        break;
      }
      left -= leg;
      from = corners[i];
    }
    Lay(t, Vector3(at.x, 0.12f, at.z));
  }
  // The trap, awake, deep against the standing thief's capsule.
  void Against(ZudeRuzevSpecialObject* t, Thief* thief, const Vector3& side) {
    t->transform()->SetPosition(thief->transform()->position() + side * 0.25f +
                                Vector3(0, 0.1f, 0));
    if (Rigidbody* body = t->GetComponent<Rigidbody>()) body->SetVelocity(Vec3::zero);
    Step(3);
  }
  static float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  bool Shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
  bool ShownButton() { return ui->InteractButton->gameObject()->activeSelf(); }

  // No ad manager booted; with one, the ad layer's own lines (consent, the rectangle ad, no fill).
  std::vector<std::string> expected{"there is no ManagerAds in this scene"};
  std::vector<Vector3> stuffAt;
  UIManager* ui = nullptr;
  HoldObject* hold = nullptr;
  ZudeRuzevSpecialObject* ball = nullptr;
  ZudeRuzevSpecialObject* car = nullptr;
};

// Only an unlocked trap knocks a thief down: the locked ball lets it walk on; unlocked, the thief
// falls on its face, drops its item and the ball hops off.
TEST_F(TrapsTest, OnlyAnUnlockedTrapKnocksAThiefDown) {
  for (bool unlocked : {false, true}) {
    SCOPED_TRACE(unlocked ? "unlocked" : "locked");
    PickUpFirst();
    if (unlocked) Unlock(ball);
    EXPECT_EQ(ball->effect->isPlaying(), !unlocked);
    InTheWay(ball, fat);
    EXPECT_EQ(AdvanceUntil([&] { return fat->IsFalling; }, 3.0), unlocked);
    // Locked, the thief keeps hold of its item; knocked down, it lets go.
    EXPECT_EQ(item(0)->transform()->parent() == item(0)->defaultParent.Get(), unlocked);
    if (unlocked) {
      const float rest = ball->transform()->position().y;
      float top = rest;
      for (int i = 0; i < 30; ++i, Step()) top = std::max(top, ball->transform()->position().y);
      EXPECT_EQ(fat->animator->currentStateName(), "Fall");
      EXPECT_GT(top - rest, 0.1f) << "the ball hops away";
    }
    ResetNight();
  }
}

// A thief on the floor is left alone by a second trap: the car that touches it within the 6 s
// neither knocks it down again (it gets up on time) nor takes it for a ride.
TEST_F(TrapsTest, AFallenThiefIsNotKnockedDownAgainUntilItGetsUp) {
  PickUpFirst();
  Unlock(ball);
  Unlock(car);
  InTheWay(ball, fat);
  ASSERT_TRUE(AdvanceUntil([&] { return fat->IsFalling; }, 3.0));
  Advance(2.0);
  Against(car, fat, Vector3(-1, 0, 0));
  const Vector3 carAt = car->transform()->position();
  Advance(1.5);
  EXPECT_FALSE(car->carrying());
  EXPECT_LT(Flat(car->transform()->position(), carAt), 0.05f);
  EXPECT_NE(fat->animator->currentStateName(), "FallBack");
  Advance(6.0 - 2.0 - 1.5 - 3 * Time::fixedDeltaTime + 0.1);
  EXPECT_FALSE(fat->IsFalling) << "up on time: no second fall restarted its 6 s";
  // On its feet again, the same touch takes it for a ride; after it the thief gets up upright and
  // walks on at its pace.
  Step(2);
  Halt(fat);
  Against(car, fat, Vector3(-1, 0, 0));
  EXPECT_TRUE(fat->IsFalling);
  EXPECT_TRUE(car->carrying());
  Advance(6.5);
  EXPECT_FALSE(fat->IsFalling);
  EXPECT_GT(Vec3::Dot(fat->transform()->up(), Vec3::up), 0.99f);
  // Over 2 s: a thief left dynamic crawls about 0.14 m, one walking at 0.5 m/s goes well past
  // 0.3 m even where its route bends round the furniture.
  const Vector3 up = fat->transform()->position();
  Advance(2.0);
  EXPECT_GT(Flat(fat->transform()->position(), up), 0.3f);
}

// The car carries a thief at most as far as the way is free ahead of it, and never more than 3 m;
// the rider goes back under its own parent with its physics as it was when the ride ends.
TEST_F(TrapsTest, TheCarNeverCarriesAThiefThroughWhatStandsAhead) {
  struct Case {
    const char* name;
    Vector3 at;  // where the car stands
    float free;  // metres to the first solid thing ahead (at least, past 3 m)
    Vector3 thiefSide;
    float yaw;  // 0 faces +z, 90 faces +x
  };
  // The kitchen's north wall has its face at z = 4.925; eastwards the way is
  // open for more than 3 m along the hall. The thief stands behind the car, or ahead of it where
  // its ray passes.
  for (const Case& c : {Case{"wall ahead", {9.2f, 0.06f, 4.45f}, 0.475f, {0, 0, 1}, 0},
                        Case{"open hall", {1.2f, 0.06f, 6.3f}, 3.0f, {-1, 0, 0}, 90}}) {
    for (uint32_t seed : {3u, 11u, 29u}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      PickUpFirst();
      Halt(fat);
      Unlock(car);
      Transform* parent = fat->transform()->parent();
      const bool kinematic = fat->GetComponent<Rigidbody>()->isKinematic();
      Lay(car, c.at + Vector3(0, 0.1f, 0), c.yaw);
      Step(20);  // at rest on its wheels
      if (c.free < ZudeRuzevSpecialObject::kCarryMax) {
        EXPECT_NEAR(car->FreeDistanceAhead(fat), c.free, 0.05f);
      } else {
        EXPECT_GE(car->FreeDistanceAhead(fat), c.free);
      }
      Random::InitState(seed);
      const Vector3 from = car->transform()->position();
      // The thief steps against the car.
      fat->transform()->SetPosition(c.at - c.thiefSide * 0.32f - Vector3(0, 0.06f, 0));
      ASSERT_TRUE(AdvanceUntil([&] { return fat->IsFalling; }, 1.0));
      const Vector3 thiefFrom = fat->transform()->position();
      EXPECT_TRUE(car->carrying());
      EXPECT_EQ(fat->transform()->parent(), car->transform());
      ASSERT_TRUE(AdvanceUntil([&] { return !car->carrying(); }, 1.5));
      const float ride = Flat(car->transform()->position(), from);
      EXPECT_LE(ride, std::min(c.free, ZudeRuzevSpecialObject::kCarryMax) + 0.02f);
      EXPECT_NEAR(Flat(fat->transform()->position(), thiefFrom), ride, 0.1f);
      EXPECT_EQ(fat->transform()->parent(), parent);
      EXPECT_EQ(fat->rigidBody->isKinematic(), kinematic) << "its physics back as it was";
      EXPECT_EQ(fat->animator->currentStateName(), "FallBack");
      ResetNight();
    }
  }
}

// Walking into a weapon pickup offers its weapon only to an empty-pawed cat: carrying something or
// wielding a weapon, the popup stays shut.
TEST_F(TrapsTest, APickupOpensItsOfferOnlyToACatWithEmptyPaws) {
  StartNight();
  Transform* taser = thieves->transform()->Find("Weapon Pickups/Taser");
  ASSERT_NE(taser, nullptr);
  const Vector3 spot = taser->position();
  auto* popup = dynamic_cast<PopupSpecial*>(ui->popupSpecial.Get());
  ASSERT_NE(popup, nullptr);
  struct Case {
    const char* name;
    bool carrying, wielding, opens;
  };
  for (const Case& c :
       {Case{"carrying a trap", true, false, false}, Case{"wielding the gas", false, true, false},
        Case{"empty-pawed", false, false, true}}) {
    SCOPED_TRACE(c.name);
    PutCat(spot + Vector3(0, 0, -1.5f));
    Step(3);
    if (c.carrying) hold->CarryObject(ball->gameObject());
    if (c.wielding) cat->EquipSpecialItem(SpecialType::Gas, true);
    PutCat(spot);
    Step(3);
    EXPECT_EQ(popup->gameObject()->activeSelf(), c.opens);
    if (c.opens) {
      EXPECT_EQ(popup->specialType, SpecialType::GunElectric);
      EXPECT_EQ(Time::timeScale, 0.f);
    }
    if (c.carrying) hold->DropItem(true);
    cat->UnEquipCurrentSpecialItem();
  }
}

// A shot is one use, hit or miss: aimed at nothing it is put away after 2 s all the same; aimed at
// a thief behind a route arrow it passes the arrow and stuns the thief.
TEST_F(TrapsTest, AShotPassesTheArrowsAndAMissStillUsesTheWeapon) {
  StartNight();
  Advance(1.0);
  Halt(fat);
  ItemPool* arrow = fat->navPathArrowGen->GetInstance(nullptr);
  ASSERT_NE(arrow, nullptr);
  const Vector3 at = fat->transform()->position();
  for (bool aimed : {false, true}) {
    SCOPED_TRACE(aimed ? "at the thief behind an arrow" : "at nothing");
    PutCat(at + Vector3(0, 0, -2.0f));
    Step(3);
    const Vector3 chest = at + Vector3(0, 1.0f, 0);
    const Vector3 eye = Camera::main()->transform()->position();
    LookAt(aimed ? chest : eye + Vector3(0, 0, -1));
    // An arrow across the line of sight, halfway.
    arrow->transform()->SetPosition(eye + (chest - eye) * 0.5f);
    Step();
    cat->EquipSpecialItem(SpecialType::Gas, true);
    cat->Attack();
    EXPECT_TRUE(cat->cooldown);
    EXPECT_EQ(fat->fireEffect->isPlaying(), aimed);
    Advance(2.1);
    EXPECT_FALSE(cat->usingSpecialItem);
    EXPECT_FALSE(cat->cooldown);
    EXPECT_FALSE(cat->gasObject->activeSelf());
  }
}

// Carried, a trap is laid only on a route arrow in sight: "Place Here" is offered there, and the
// press lets it go 0.25 m above the arrow's struck point, the paws free and the tip hidden.
TEST_F(TrapsTest, LayingPutsTheTrapAboveTheArrowAndFreesThePaws) {
  StartNight();
  Advance(1.0);
  Halt(fat);
  Unlock(ball);
  const Vector3 ballAt = ball->transform()->position();
  StandBefore(ballAt, ballAt + Vector3(0, 0, -1.0f));
  ASSERT_TRUE(ShownButton());
  EXPECT_FALSE(ui->InteractButtonAdsObject->activeSelf());
  EXPECT_EQ(ui->InteractButtonText->text(), "Grab Trap");
  ui->InteractButton->Press();
  ASSERT_TRUE(hold->Busy);
  EXPECT_EQ(hold->CurrentItem.Get(), ball->gameObject());
  EXPECT_TRUE(Shown(ui->placeTrapTipsObject));

  // An arrow of the trail on open floor. The floor away from it offers nothing, and Interact
  // leaves the trap in the paws.
  ItemPool* arrow = fat->navPathArrowGen->GetInstance(nullptr);
  ASSERT_NE(arrow, nullptr);
  const Vector3 spot{3.0f, 0.0f, 6.3f};  // in the hall
  arrow->transform()->SetPosition(spot);
  const Vector3 stand = spot + Vector3(1.2f, 0, 0);
  StandBefore(stand + Vector3(0, 0, 1.0f), stand);
  EXPECT_FALSE(ShownButton());
  cat->Interact();
  EXPECT_TRUE(hold->Busy);

  StandBefore(spot, stand);
  ASSERT_TRUE(hold->TrapSpotInSight());
  ASSERT_TRUE(ShownButton());
  EXPECT_EQ(ui->InteractButtonText->text(), "Place Here");
  const Vector3 struck = hold->hitThief.point;
  ui->InteractButton->Press();
  EXPECT_LT(Vec3::Distance(ball->transform()->position(), struck + Vec3::up * 0.25f), 1e-4f);
  EXPECT_FALSE(hold->Busy);
  EXPECT_FALSE(cat->HoldingObject);
  EXPECT_EQ(cat->playerSpeed, cat->originalRunningSpeed()) << "free paws run at full speed";
  EXPECT_EQ(hold->CurrentItem.Get(), nullptr);
  EXPECT_EQ(hold->CurrentLoadableObject.Get(), nullptr);
  EXPECT_EQ(ball->transform()->parent(), nullptr);
  EXPECT_FALSE(Shown(ui->placeTrapTipsObject));
  Rigidbody* body = ball->GetComponent<Rigidbody>();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  EXPECT_FALSE(ball->GetComponent<LoadableObject>()->dropChecking) << "laid, not thrown";
  Advance(1.0);
  EXPECT_LT(ball->transform()->position().y, 0.15f) << "it rolled down onto the floor";
}

// A locked trap is taken through a rewarded ad, and only an ad watched to the end unlocks it: a
// skipped ad or none to show leaves it locked and in place; once it paid, it is the cat's for good.
TEST_F(TrapsTest, ALockedTrapIsUnlockedOnlyByAnAdThatPays) {
  AdFill::settings().mode = AdFillMode::None;  // the first case: no ad to show
  ManagerAds* ads = GameObject::Create("ManagerAds")->AddComponent<ManagerAds>();
  ads->hudAdsNotReady = ui->adsNotReady;
  ads->homeAdsNotReady = ui->adsNotReady;  // the scene file loads as 'Untitled'
  expected.insert(expected.end(), {"CMP: START", "HIDE MREC ADS", "No fill"});
  Advance(2.0);  // the SDKs start
  StartNight();
  const Vector3 ballAt = ball->transform()->position();
  struct Case {
    const char* name;
    AdFillMode fill;
    bool watched;
  };
  for (const Case& c :
       {Case{"none to show", AdFillMode::None, false}, Case{"skipped", AdFillMode::Fill, false},
        Case{"watched to the end", AdFillMode::Fill, true}}) {
    SCOPED_TRACE(c.name);
    if (AdFill::settings().mode != c.fill) {
      AdFill::settings().mode = c.fill;
      ads->LoadRewardedAd();
    }
    if (c.fill == AdFillMode::Fill) {
      ASSERT_TRUE(AdvanceUntil([&] { return ads->IsRewardedAdReady(); }, 30));
    }
    StandBefore(ballAt, ballAt + Vector3(0, 0, -1.0f));
    ASSERT_TRUE(ShownButton());
    EXPECT_TRUE(ui->InteractButtonAdsObject->activeSelf()) << "the ad badge on a locked trap";
    ui->InteractButton->Press();
    Step(2);
    if (c.fill == AdFillMode::None) {
      EXPECT_EQ(Screen(), nullptr);
    } else {
      ASSERT_NE(Screen(), nullptr);
      if (c.watched)
        WatchToTheEnd();
      else
        Screen()->Skip();
    }
    Step(3);
    EXPECT_EQ(ball->IsOwnedByWatchAds(), c.watched);
    EXPECT_EQ(ball->effect->isPlaying(), !c.watched);
    EXPECT_EQ(hold->Busy, c.watched);
    if (!c.watched) {
      EXPECT_LT(Vec3::Distance(ball->transform()->position(), ballAt), 0.05f);
    }
    // Look away, so the next look aims afresh.
    LookAt(ballAt + Vector3(0, 3, 0));
    Step(2);
  }
  // Owned for good: laid back down, it is taken again without an ad.
  hold->DropItem(true);
  Advance(2.0);
  const Vector3 lying = ball->transform()->position();
  StandBefore(lying, lying + Vector3(0, 0, -1.0f));
  EXPECT_FALSE(ui->InteractButtonAdsObject->activeSelf());
  ui->InteractButton->Press();
  EXPECT_TRUE(hold->Busy);
  EXPECT_EQ(Screen(), nullptr);
}

}  // namespace
}  // namespace hc::test
