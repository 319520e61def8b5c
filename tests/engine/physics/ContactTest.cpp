#include <algorithm>

#include "PhysicsTestSupport.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRuntime.h"

namespace hc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Within one step the two parties of a contact are told in no particular order.

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, CollisionEnterFiresOncePerContactStartForBothParties) {
  GameObject* floor = Floor();
  GameObject* crate = Crate("crate", {0, 2.25f, 0});
  AddContactProbe(floor, journal, "floor");
  ContactProbe* probe = AddContactProbe(crate, journal, "crate");
  Advance(3.0);
  EXPECT_THAT(journal,
              UnorderedElementsAre("floor.CollisionEnter:crate", "crate.CollisionEnter:floor"));
  EXPECT_GT(probe->stays, 50);
  // The crate rests on the floor: the contacts push it up, and it came in at about 6 m/s.
  const Collision& c = probe->lastCollision;
  EXPECT_EQ(c.collider, floor->GetComponent<Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GT(c.contactCount(), 0);
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(p.point.y, 0.f, 0.02f);
    EXPECT_EQ(p.thisCollider, crate->GetComponent<Collider>());
  }

  // Lifted off and dropped again: one exit each, then a second enter each.
  journal.clear();
  crate->transform()->SetPosition({0, 1, 0});
  Step();
  EXPECT_THAT(journal,
              UnorderedElementsAre("floor.CollisionExit:crate", "crate.CollisionExit:floor"));
  Advance(2.0);
  EXPECT_EQ(CountOf(journal, "crate.CollisionEnter:floor"), 1);
  EXPECT_EQ(CountOf(journal, "floor.CollisionEnter:crate"), 1);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(ContactTest, RelativeVelocityIsTheImpactSpeedAsSeenByEachParty) {
  GameObject* floor = Floor();
  GameObject* crate = Crate("crate", {0, 2.25f, 0});
  ContactProbe* floorProbe = AddContactProbe(floor, journal, "floor");
  ContactProbe* crateProbe = AddContactProbe(crate, journal, "crate");
  Collision atImpact;
  crateProbe->onCollisionEnter = [&](ContactProbe&, const Collision& c) { atImpact = c; };
  Advance(1.0);
  ASSERT_EQ(journal.size(), 2u);
  // Fallen 2 m: about sqrt(2 g h) = 6.3 m/s down, so the floor comes up at the crate.
  EXPECT_NEAR(atImpact.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.f), 0.4f);
  EXPECT_EQ(atImpact.gameObject, floor);
  EXPECT_EQ(atImpact.transform, floor->transform());
  (void)floorProbe;
}

TEST_F(ContactTest, TriggerEnterFiresOncePerEntryForTheVolumeAndTheVisitor) {
  GameObject* zone = Box("zone", {0, 0, 0}, Vector3(2));
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  AddContactProbe(zone, journal, "zone");
  GameObject* mouse = Crate("mouse", {-5, 0, 0}, Vector3(0.3f));
  mouse->GetComponent<Rigidbody>()->SetIsKinematic(true);
  AddContactProbe(mouse, journal, "mouse");
  // A static box in the zone is not a visitor: static and trigger make nothing.
  AddContactProbe(Box("rug", {0, -0.9f, 0}, {1, 0.1f, 1}), journal, "rug");

  // What each step that said anything said, sorted.
  std::vector<Journal> eventful;
  for (int pass = 0; pass < 2; ++pass) {
    for (float x = -5; x <= 5; x += 0.25f) {
      mouse->transform()->SetPosition({x, 0, 0});
      journal.clear();
      Step();
      std::sort(journal.begin(), journal.end());
      if (!journal.empty()) eventful.push_back(journal);
    }
  }
  const Journal enter{"mouse.TriggerEnter:zone", "zone.TriggerEnter:mouse"};
  const Journal exit{"mouse.TriggerExit:zone", "zone.TriggerExit:mouse"};
  EXPECT_THAT(eventful, ElementsAre(enter, exit, enter, exit));
}

TEST_F(ContactTest, ACharacterWalkingIntoAVolumeTriggersIt) {
  GameObject* zone = Box("quest zone", {3, 1, 0}, Vector3(2));
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  AddContactProbe(zone, journal, "zone");
  GameObject* cat = GameObject::Create("cat");
  auto* cc = cat->AddComponent<CharacterController>();
  cc->SetCenter({0, 1, 0});
  for (int i = 0; i < 30; ++i) {
    cc->Move({0.1f, 0, 0});
    Step();
  }
  EXPECT_THAT(journal, ElementsAre("zone.TriggerEnter:cat"));
}

TEST_F(ContactTest, DisabledBehavioursHearNothingAndAContactThatGoesOnDoesNotEnterAgain) {
  GameObject* floor = Floor();
  GameObject* crate = Crate("crate", {0, 0.3f, 0});
  AddContactProbe(floor, journal, "floor");
  ContactProbe* probe = AddContactProbe(crate, journal, "crate");
  Advance(1.0);
  ASSERT_EQ(journal.size(), 2u);
  journal.clear();

  probe->SetEnabled(false);
  int stays = probe->stays;
  Advance(0.5);
  EXPECT_EQ(probe->stays, stays);
  probe->SetEnabled(true);
  Advance(0.5);
  EXPECT_GT(probe->stays, stays);
  EXPECT_THAT(journal, IsEmpty());

  // Switched off and on between two steps: the contact simply goes on.
  crate->SetActive(false);
  crate->SetActive(true);
  Advance(0.5);
  EXPECT_THAT(journal, IsEmpty());

  // Off for a while: the floor hears the exit (the crate, being inactive, hears nothing), and
  // coming back is a new contact.
  crate->SetActive(false);
  Advance(0.5);
  EXPECT_THAT(journal, ElementsAre("floor.CollisionExit:crate"));
  crate->SetActive(true);
  Advance(0.5);
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_THAT(Journal(journal.begin() + 1, journal.end()),
              UnorderedElementsAre("floor.CollisionEnter:crate", "crate.CollisionEnter:floor"));
}

TEST_F(ContactTest, AChildCollidersContactsAlsoReachTheBodysObject) {
  GameObject* floor = Floor();
  GameObject* vase = GameObject::Create("vase");
  vase->transform()->SetPosition({0, 1, 0});
  vase->AddComponent<Rigidbody>();
  GameObject* shard = Box("shard", {0, 0.8f, 0}, Vector3(0.3f), vase->transform());
  AddContactProbe(vase, journal, "vase");
  AddContactProbe(shard, journal, "shard");
  AddContactProbe(floor, journal, "floor");
  Advance(1.5);
  // The floor touched the shard (that is the collider it met); both the shard's object and the
  // vase's, where the body is, are told.
  EXPECT_THAT(journal,
              UnorderedElementsAre("floor.CollisionEnter:shard", "shard.CollisionEnter:floor",
                                   "vase.CollisionEnter:floor"));
  EXPECT_EQ(floor->GetComponent<ContactProbe>()->lastCollision.rigidbody,
            vase->GetComponent<Rigidbody>());
}

TEST_F(ContactTest, HandlersMayDestroyAndSwitchOffWhatTheyTouch) {
  GameObject* floor = Floor();
  ContactProbe* floorProbe = AddContactProbe(floor, journal, "floor");
  for (int i = 0; i < 5; ++i) {
    GameObject* plate = Crate("plate" + std::to_string(i), {i * 1.f, 0.5f + i * 0.3f, 0});
    AddContactProbe(plate, journal, "plate");
  }
  // The floor breaks whatever lands on it and, on the third, switches itself off.
  int landed = 0;
  floorProbe->onCollisionEnter = [&](ContactProbe& self, const Collision& c) {
    Object::Destroy(c.gameObject);
    if (++landed == 3) self.gameObject()->SetActive(false);
  };
  Advance(2.0);
  EXPECT_EQ(landed, 3);
  EXPECT_EQ(PhysicsWorld::Get().stats().bodies, 2);
  EXPECT_EQ(PhysicsWorld::Get().stats().touchingPairs, 0);
}

TEST_F(ContactTest, KinematicAndStaticShapesDoNotTouchAndABodyIgnoresItsOwnTrigger) {
  GameObject* wall = Box("wall", {0, 0, 0}, Vector3(1));
  AddContactProbe(wall, journal, "wall");
  GameObject* door = Crate("door", {0.2f, 0, 0}, Vector3(1));
  door->GetComponent<Rigidbody>()->SetIsKinematic(true);
  AddContactProbe(door, journal, "door");
  // A sensor on the same body, overlapping the body's own box.
  GameObject* sensor = Box("sensor", {0.2f, 0, 0}, Vector3(1.5f), door->transform());
  sensor->GetComponent<Collider>()->SetIsTrigger(true);
  AddContactProbe(sensor, journal, "sensor");
  Advance(0.5);
  EXPECT_THAT(journal, UnorderedElementsAre("sensor.TriggerEnter:wall", "door.TriggerEnter:wall",
                                            "wall.TriggerEnter:sensor"));
}

// A pair met through several of Bullet's manifolds (a collider of many pieces) keeps as many
// points as one manifold holds: the deepest.
TEST_F(ContactTest, APairKeepsAtMostFourContactPointsTheDeepest) {
  GameObject* a = Box("a", {0, 0, 0}, Vector3(1));
  GameObject* b = Box("b", {0, 0.9f, 0}, Vector3(1));
  Step();  // both colliders are in the world
  btCollisionObject* oa = detail::PhysicsAccess::Of(a->GetComponent<Collider>())->object.get();
  btCollisionObject* ob = detail::PhysicsAccess::Of(b->GetComponent<Collider>())->object.get();
  ASSERT_TRUE(oa && ob);
  btDiscreteDynamicsWorld& world = *PhysicsWorld::Get().bullet();
  btDispatcher* dispatcher = world.getDispatcher();
  std::vector<btPersistentManifold*> manifolds;
  float depth = 0.f;
  for (int m = 0; m < 3; ++m) {
    btPersistentManifold* pm = dispatcher->getNewManifold(oa, ob);
    for (int k = 0; k < 4; ++k) {
      depth -= 0.01f;
      // Shallow first, deeper and deeper after.
      pm->addManifoldPoint(btManifoldPoint(btVector3(0, 0.5f, 0), btVector3(0, 0.4f, 0),
                                           btVector3(0, -1, 0), depth));
    }
    manifolds.push_back(pm);
  }
  ContactTracker tracker;
  tracker.Collect(world);
  for (btPersistentManifold* pm : manifolds) dispatcher->releaseManifold(pm);
  EXPECT_EQ(tracker.touchingCount(), 1);
  EXPECT_EQ(tracker.pointCount(), static_cast<int>(ContactTracker::kMaxPointsPerPair));

  ContactProbe* probe = AddContactProbe(a, journal, "a");
  std::vector<float> kept;
  probe->onCollisionEnter = [&](ContactProbe&, const Collision& c) {
    for (const ContactPoint& p : c.contacts) kept.push_back(p.separation);
  };
  tracker.Dispatch();
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), ContactTracker::kMaxPointsPerPair);
  EXPECT_NEAR(kept.front(), -0.12f, 1e-5f);
  EXPECT_NEAR(kept.back(), -0.09f, 1e-5f);
}

}  // namespace
}  // namespace hc::test
