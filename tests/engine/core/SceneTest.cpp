/*
 * Checks how scenes registered with builder functions are loaded, replaced and reported when
 * unknown. A load outside a frame takes effect within the call, one made during a frame waits for
 * the frame's end, and an asynchronous one can be held back until it is allowed to activate. The
 * fixture registers two small scenes, Home and Game, whose probes write to the shared journal, so
 * the order of teardown and awakening can be read from it.
 */
#include <gtest/gtest.h>

#include "Probe.h"

namespace hc::test {
namespace {

using ::testing::ElementsAre;

// Awake of the first object must see objects the same builder made after it.
struct LooksForCat : MonoBehaviour {
  bool sawCat = false;
  void Awake() override { sawCat = GameObject::Find("Cat") != nullptr; }
};

class SceneTest : public EngineTest {
 protected:
  // Registration only stores the builders; they run when a scene is loaded. They capture the
  // fixture to reach its journal, so they must not be run after the fixture is gone.
  SceneTest() {
    SceneManager::RegisterScene("Home", 0, [this](Scene&) {
      GameObject* menu = GameObject::Create("Menu");
      AddProbe(menu, journal, "menu");
    });
    SceneManager::RegisterScene("Game", 1, [this](Scene&) {
      // House is made before Cat on purpose: its Awake looks for Cat, which it can find only if
      // awakening waits until the builder has returned.
      GameObject* house = GameObject::Create("House");
      house->AddComponent<LooksForCat>();
      AddProbe(GameObject::Create("Cat"), journal, "cat");
    });
  }
};

TEST_F(SceneTest, LoadSceneReplacesTheActiveSceneButKeepsSurvivors) {
  SceneManager::LoadScene("Home");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);

  GameObject* sound = GameObject::Create("SoundManager");
  AddProbe(sound, journal, "sound");
  // Takes the object out of the Home scene. That is why two scenes are counted after the load and
  // why Game's roots are only House and Cat.
  DontDestroyOnLoad(sound);
  Ref<GameObject> menu(GameObject::Find("Menu"));
  Step();
  journal.clear();

  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_FALSE(menu);
  EXPECT_NE(GameObject::Find("SoundManager"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // The old scene is torn down before the new one awakes, and the surviving sound probe gets no
  // hook at all.
  EXPECT_THAT(journal,
              ElementsAre("menu.OnDisable", "menu.OnDestroy", "cat.Awake", "cat.OnEnable"));
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name, "House");
}

TEST_F(SceneTest, BuilderObjectsAwakeAfterTheWholeSceneExists) {
  SceneManager::LoadScene("Game");
  GameObject* house = GameObject::Find("House");
  ASSERT_NE(house, nullptr);
  ASSERT_NE(house->GetComponent<LooksForCat>(), nullptr);
  EXPECT_TRUE(house->GetComponent<LooksForCat>()->sawCat);
}

TEST_F(SceneTest, LoadSceneDuringAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("Home");
  Probe* menu = GameObject::Find("Menu")->GetComponent<Probe>();
  menu->onUpdate = [](Probe&) { SceneManager::LoadScene("Game"); };
  // Drops the Awake and OnEnable written by the load, so the list below begins with the frame
  // itself.
  journal.clear();
  Step();
  // The menu had its LateUpdate before the switch.
  EXPECT_THAT(journal, ElementsAre("menu.Start", "menu.Update", "menu.LateUpdate", "menu.OnDisable",
                                   "menu.OnDestroy", "cat.Awake", "cat.OnEnable"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(SceneTest, AsyncLoadWaitsForActivation) {
  SceneManager::LoadScene("Home");
  auto op = SceneManager::LoadSceneAsync("Game");
  ASSERT_NE(op, nullptr);
  // Must be cleared before the first Step, or the scene could activate during the frames below.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.Add([&] { ++completed; });
  EXPECT_FLOAT_EQ(op->progress(), 0.f);
  Step(10);
  // Progress stops at 0.9 while activation is held back, however many frames pass; the last tenth
  // comes with the switch itself.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  // Further frames must not raise the completion event again.
  Step(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneTest, UnknownScenesAreReportedAndNothingChanges) {
  SceneManager::LoadScene("Home");
  SceneManager::LoadScene("Attic");
  SceneManager::LoadScene(7);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Attic"), nullptr);
  // One error for each refused call: an unknown name, an unknown index and an unknown name loaded
  // asynchronously. The asynchronous call also returns null, so its caller must check before using
  // the operation.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Attic'"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
}

}  // namespace
}  // namespace hc::test
