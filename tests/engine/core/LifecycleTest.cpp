/*
 * Checks when behaviours receive their hooks as objects are created, switched on and off,
 * destroyed and shut down, and how component searches treat the hierarchy. Probes write each hook
 * to the fixture's journal, and the tests compare that journal with an exact list, so both the
 * order and the absence of extra calls count. Clearing the journal between steps leaves just the
 * entries of the action under test.
 */
#include <gtest/gtest.h>

#include "Probe.h"

namespace hc::test {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, HooksRunInOrderWithStartBeforeTheFirstUpdate) {
  Journal& j = journal;
  GameObject* g = GameObject::Create("cat");
  AddProbe(g, j, "a");
  // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
  Time::targetFrameRate = 50;  // one fixed step of 0.02 s per frame
  Step(2);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                             "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
  j.clear();
  g->SetActive(false);
  Destroy(g);
  Step();
  // OnDisable came from SetActive and OnDestroy from the frame that carried out the Destroy. An
  // object that is already inactive gets no second OnDisable and no updates in its last frame.
  EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartOnTheNextFrame) {
  Journal& j = journal;
  GameObject* spawner = GameObject::Create("spawner");
  Time::targetFrameRate = 50;
  Probe* p = AddProbe(spawner, j, "s");
  p->onUpdate = [&](Probe& self) {
    // Cleared first so that only one child is made. Probe::Update runs a copy of the callback, so
    // replacing it here does not destroy the lambda while it executes.
    self.onUpdate = nullptr;
    AddProbe(GameObject::Create("child"), j, "c");
  };
  Step();
  // Made in Update: awake at once, but no Start or Update of its own until the next frame.
  Journal firstFrame = Only(j, "c.");
  EXPECT_THAT(firstFrame, ElementsAre("c.Awake", "c.OnEnable"));
  j.clear();
  Step();
  EXPECT_THAT(Only(j, "c."), ElementsAre("c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentSilencesEverythingBelowIt) {
  Journal& j = journal;
  GameObject* house = GameObject::Create("house");
  GameObject* room = GameObject::Create("room", house->transform());
  GameObject* vase = GameObject::Create("vase", room->transform());
  AddProbe(room, j, "room");
  AddProbe(vase, j, "vase");
  Step();
  j.clear();

  // The probes hear of it inside this call, parent before child. Only activeInHierarchy changes
  // for the vase; its own activeSelf flag stays true.
  house->SetActive(false);
  EXPECT_FALSE(vase->activeInHierarchy());
  EXPECT_TRUE(vase->activeSelf());
  EXPECT_THAT(j, ElementsAre("room.OnDisable", "vase.OnDisable"));
  j.clear();
  Step(3);
  EXPECT_TRUE(j.empty());

  // A child switched off on its own stays off when the parent comes back.
  vase->SetActive(false);
  house->SetActive(true);
  EXPECT_THAT(j, ElementsAre("room.OnEnable"));
  vase->SetActive(true);
  EXPECT_THAT(j, ElementsAre("room.OnEnable", "vase.OnEnable"));
}

TEST_F(LifecycleTest, AwakeWaitsForTheObjectToBeActiveAndStartForTheBehaviourToBeEnabled) {
  Journal& j = journal;
  Time::targetFrameRate = 50;
  GameObject* popup = GameObject::Create("popup");
  popup->SetActive(false);
  Probe* p = AddProbe(popup, j, "p");
  EXPECT_TRUE(j.empty());
  Step();
  EXPECT_TRUE(j.empty());

  // Disabling a behaviour on an inactive object writes nothing, and the activation that follows
  // then yields Awake without OnEnable.
  p->SetEnabled(false);
  popup->SetActive(true);
  // Awake belongs to the object becoming active; OnEnable and Start to the behaviour.
  EXPECT_THAT(j, ElementsAre("p.Awake"));
  Step();
  EXPECT_THAT(j, ElementsAre("p.Awake"));
  p->SetEnabled(true);
  Step();
  EXPECT_THAT(j, ElementsAre("p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update",
                             "p.LateUpdate"));
  j.clear();
  // Start runs once only.
  p->SetEnabled(false);
  p->SetEnabled(true);
  Step();
  EXPECT_THAT(
      j, ElementsAre("p.OnDisable", "p.OnEnable", "p.FixedUpdate", "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, OnApplicationQuitReachesLiveBehavioursAtShutdown) {
  Journal& j = journal;
  AddProbe(GameObject::Create("on"), j, "on");
  GameObject* off = GameObject::Create("off");
  AddProbe(off, j, "off");
  off->SetActive(false);
  Step();
  // Drops the OnDisable that switching the second object off has already written, so its shutdown
  // entries consist of OnDestroy alone.
  j.clear();
  // The quit hook comes before any teardown and skips the inactive object. Each object is then
  // finished in turn: OnDisable if it was still enabled, then OnDestroy.
  engine().Shutdown();
  EXPECT_THAT(j,
              ElementsAre("on.OnApplicationQuit", "on.OnDisable", "on.OnDestroy", "off.OnDestroy"));
}

TEST_F(LifecycleTest, ComponentLookupsFollowTheHierarchy) {
  GameObject* cat = GameObject::Create("cat");
  GameObject* paw = GameObject::Create("paw", cat->transform());
  GameObject* claw = GameObject::Create("claw", paw->transform());
  Journal& j = journal;
  Probe* deep = AddProbe(claw, j, "deep");
  Probe* top = AddProbe(cat, j, "top");

  // Searches in both directions begin with the object itself: cat finds its own probe, while paw
  // has none and goes down to claw or up to cat.
  EXPECT_EQ(cat->GetComponentInChildren<Probe>(), top);
  EXPECT_EQ(paw->GetComponentInChildren<Probe>(), deep);
  EXPECT_EQ(claw->GetComponentInParent<Probe>(), deep);
  EXPECT_EQ(paw->GetComponentInParent<Probe>(), top);
  EXPECT_EQ(cat->GetComponentsInChildren<Probe>().size(), 2u);
  EXPECT_EQ(deep->GetComponent<Transform>(), claw->transform());

  // This also makes claw inactive, so its probe is left out of searches unless true is passed to
  // include inactive objects.
  paw->SetActive(false);
  EXPECT_EQ(cat->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(cat->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(FindObjectOfType<Probe>(), top);
  // Removes only the component. The one probe left sits on an inactive object, so the plain search
  // then finds nothing.
  Destroy(top);
  Step();
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Probe>(true), deep);
}

}  // namespace
}  // namespace hc::test
