/*
 * Checks how game-wide objects are found and how they talk to each other. The singleton tests
 * cover creation on demand, removal of duplicates, survival across scene loads and a lookup that
 * never creates. The observer tests subscribe listeners to topics on one shared bus, notify them
 * and compare the journal, to which each call appends a line, with the expected order. Object
 * removal is checked after a Step.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/Core/Observer.h"
#include "game/Core/Singleton.h"

namespace hc::test {
namespace {

class Manager : public GameSingleton<Manager> {
 public:
  int id = 0;
};

// Sets the flag before calling the base Awake, so it is already in place when the base class does
// its own setup.
class Survivor : public GameSingleton<Survivor> {
 protected:
  void Awake() override {
    dontDestroyOnLoad = true;
    GameSingleton<Survivor>::Awake();
  }
};

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, InstanceCreatesAnObjectNamedAfterTheClassOnceAndTheFirstInstanceWins) {
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->name, "Manager");
  EXPECT_EQ(Manager::Instance(), m);

  GameObject* second = GameObject::Create("copy");
  second->AddComponent<Manager>();
  Ref<GameObject> secondRef(second);
  Step();
  EXPECT_FALSE(secondRef);  // the copy removed its own object
  EXPECT_EQ(Manager::Instance(), m);

  // An existing component is found rather than a new one made.
  Destroy(m->gameObject());
  Step();
  // The Step above has to finish removing the old manager first; otherwise this one would count as
  // a copy and remove its own object, as the second one did.
  GameObject* placed = GameObject::Create("placed");
  placed->SetActive(false);
  auto* inScene = placed->AddComponent<Manager>();
  placed->SetActive(true);
  EXPECT_EQ(Manager::Instance(), inScene);
}

TEST_F(SingletonTest, SurvivingManagersKeepTheFirstInstanceAcrossSceneLoads) {
  // The callback runs on each load of scene 0, so the second LoadScene creates another Survivor
  // and another Manager.
  SceneManager::RegisterScene("Home", 0, [](Scene&) {
    GameObject::Create("SoundHolder")->AddComponent<Survivor>();
    GameObject::Create("GameHolder")->AddComponent<Manager>();
  });
  SceneManager::LoadScene(0);
  Survivor* first = Survivor::Instance();
  // Held by Ref because this Manager is tied to its scene and is expected to be gone after the
  // second load, unlike the Survivor.
  Ref<Manager> sceneBound(Manager::Instance());
  SceneManager::LoadScene(0);  // the new scene brings its own copy of both
  EXPECT_EQ(Survivor::Instance(), first);
  Step();
  EXPECT_EQ(FindObjectsOfType<Survivor>().size(), 1u);
  EXPECT_FALSE(sceneBound);
  EXPECT_NE(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, SceneLookupLogsWhenMissing) {
  struct Lookup : SingletonSceneLookup<Lookup> {};
  // Unlike GameSingleton, a miss gives null and an error naming the class, and no object is
  // created. The miss is not remembered either: once a component exists, the next call finds it.
  EXPECT_EQ(Lookup::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Lookup == null"));
  auto* l = GameObject::Create("l")->AddComponent<Lookup>();
  EXPECT_EQ(Lookup::Instance(), l);
}

// Records each call as name plus method in the journal shared with the fixture. The calls pointer
// starts null and is dereferenced without a check, so Make must set it before any Notify reaches
// the listener.
struct Listener : MonoBehaviour {
  std::vector<std::string>* calls = nullptr;
  std::string name;
  void OnFish(const std::any&) { calls->push_back(name + ".fish"); }
  // The payload must hold a std::string: any_cast throws for any other type, so a notifier has to
  // wrap a literal, as in std::string("42"). An empty payload adds no suffix.
  void OnOther(const std::any& data) {
    calls->push_back(name + ".other" +
                     (data.has_value() ? "=" + std::any_cast<std::string>(data) : ""));
  }
};

class ObserverTest : public EngineTest {
 protected:
  Listener* Make(const std::string& name) {
    auto* l = GameObject::Create(name)->AddComponent<Listener>();
    l->calls = &journal;
    l->name = name;
    return l;
  }
};

TEST_F(ObserverTest, CallbacksRunInOrderDuplicatesCountAndRemovalUsesAFreshValue) {
  Observer* bus = Observer::Instance();
  EXPECT_EQ(bus->gameObject()->name, "Observer");
  Listener* a = Make("a");
  Listener* b = Make("b");
  bus->AddObserver(ObserverKey::FishChange, {a, &Listener::OnFish});
  bus->AddObserver(ObserverKey::FishChange, {b, &Listener::OnFish});
  bus->AddObserver(ObserverKey::FishChange, {a, &Listener::OnFish});
  bus->Notify(ObserverKey::FishChange);
  EXPECT_EQ(journal, (Journal{"a.fish", "b.fish", "a.fish"}));

  journal.clear();
  // The callback is built anew and matched by its target and method, not by identity. One removal
  // takes out the first match only, so a, b, a becomes b, a, while the unmatched OnOther changes
  // nothing.
  bus->RemoveObserver(ObserverKey::FishChange, Observer::CallBackObserver(a, &Listener::OnFish));
  bus->RemoveObserver(ObserverKey::FishChange,
                      Observer::CallBackObserver(a, &Listener::OnOther));  // never added
  bus->Notify(ObserverKey::FishChange);
  EXPECT_EQ(journal, (Journal{"b.fish", "a.fish"}));

  journal.clear();
  bus->AddObserver("Custom", {b, &Listener::OnOther});
  bus->Notify("Custom", std::string("42"));
  bus->Notify("Nobody");
  EXPECT_EQ(journal, (Journal{"b.other=42"}));
  EXPECT_TRUE(bus->CreateListObserverForTopic("Nobody").empty());
}

TEST_F(ObserverTest, TheBusSurvivesSceneLoadsWithItsTopics) {
  SceneManager::RegisterScene("Game", 1, [](Scene&) {});
  Observer* bus = Observer::Instance();
  Listener* keeper = Make("keeper");
  // The bus keeps its topics over the load, but a listener lives on only if it is moved out of the
  // scene too; local is left behind on purpose.
  DontDestroyOnLoad(keeper->gameObject());
  bus->AddObserver(ObserverKey::XPChange, {keeper, &Listener::OnFish});
  Listener* local = Make("local");
  bus->AddObserver(ObserverKey::XPChange, {local, &Listener::OnFish});
  SceneManager::LoadScene(1);
  EXPECT_EQ(Observer::Instance(), bus);
  // The scene's listener was destroyed without unsubscribing: it is skipped, not called.
  bus->Notify(ObserverKey::XPChange);
  EXPECT_EQ(journal, (Journal{"keeper.fish"}));
}

}  // namespace
}  // namespace hc::test
